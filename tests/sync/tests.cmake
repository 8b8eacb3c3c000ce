# Every sync test links the folder's support, which starts the python caldav client from this
# folder; the command-line test runs the program itself.
foreach(test tst_caldav_sync tst_sync_command tst_sync_settings tst_sync_keyring)
    if(TARGET ${test})
        target_compile_definitions(${test} PRIVATE
            DORVANE_SYNC_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}")
    endif()
endforeach()
if(TARGET tst_sync_command)
    add_dependencies(tst_sync_command Dorvane98)
endif()
