# The e-mail action is tried against the mail tests' real SMTP server.
if(TARGET tst_alarm_actions)
    target_sources(tst_alarm_actions PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail/smtp_support.cpp)
    target_include_directories(tst_alarm_actions PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail)
endif()
