# The notes folder's helpers build the Notes page with its host, so every test of the folder links
# the windows.
foreach(notes_test tst_note_file)
    if(TARGET ${notes_test})
        target_link_libraries(${notes_test} PRIVATE dorvane_test_ui_support)
    endif()
endforeach()
# The note mail goes to the mail tests' own SMTP server.
if(TARGET tst_note_mail)
    target_sources(tst_note_mail PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail/smtp_support.cpp)
    target_include_directories(tst_note_mail PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail)
endif()
# The printed note is read back from its page pictures as the printing tests do.
if(TARGET tst_note_print)
    target_sources(tst_note_print PRIVATE ${PROJECT_SOURCE_DIR}/tests/printing/DrawnPage_support.cpp)
    target_include_directories(tst_note_print PRIVATE ${PROJECT_SOURCE_DIR}/tests/printing)
endif()
# The file type check opens a note file with the real note reader.
if(TARGET tst_note_file_types)
    add_dependencies(tst_note_file_types Glimmet)
endif()
