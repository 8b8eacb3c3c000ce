# The tasks folder's helpers build the Tasks page with its host, so every test of the folder links
# the windows.
foreach(tasks_test tst_task_file tst_task_alarm tst_task_tree tst_task_texts)
    if(TARGET ${tasks_test})
        target_link_libraries(${tasks_test} PRIVATE dorvane_test_ui_support)
    endif()
endforeach()
# The task mail goes to the mail tests' own SMTP server.
if(TARGET tst_task_mail)
    target_sources(tst_task_mail PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail/smtp_support.cpp)
    target_include_directories(tst_task_mail PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail)
endif()
