# The folder's helpers build the Appointments page with its host, so every test of the folder
# links the windows.
foreach(appointments_test tst_appointment_file tst_occurrences tst_reminder_alarm
        tst_appointment_texts)
    if(TARGET ${appointments_test})
        target_link_libraries(${appointments_test} PRIVATE dorvane_test_ui_support)
    endif()
endforeach()
# The mail goes to the mail tests' own SMTP server.
if(TARGET tst_appointment_mail)
    target_sources(tst_appointment_mail PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail/smtp_support.cpp)
    target_include_directories(tst_appointment_mail PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail)
endif()
