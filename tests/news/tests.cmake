# The page tests talk to their own web server; the browser needs time to start its helpers.
foreach(news_test tst_news_page)
    if(TARGET ${news_test})
        set_tests_properties(${news_test} PROPERTIES TIMEOUT 600)
    endif()
endforeach()
