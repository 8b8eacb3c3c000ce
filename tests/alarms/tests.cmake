# The e-mail action is tried against the mail tests' real SMTP server.
if(TARGET tst_alarm_actions)
    target_sources(tst_alarm_actions PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail/smtp_support.cpp)
    target_include_directories(tst_alarm_actions PRIVATE ${PROJECT_SOURCE_DIR}/tests/mail)
endif()

# No alarm test reaches the desktop's own buses: the notifications and the sleep signal go to a
# private bus where a test starts one, and nowhere otherwise.
foreach(test tst_alarm_actions tst_alarm_due tst_alarm_editor tst_alarm_file tst_alarm_pass
        tst_alarm_timer tst_alarms_page tst_next_trigger tst_alarm_snooze tst_alarm_notifications
        tst_alarm_wake tst_alarm_storm)
    if(TEST ${test})
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
            "DBUS_SESSION_BUS_ADDRESS=unix:path=${PROJECT_BINARY_DIR}/test-home/no-bus"
            "DBUS_SYSTEM_BUS_ADDRESS=unix:path=${PROJECT_BINARY_DIR}/test-home/no-bus")
    endif()
endforeach()

# The storm test starts the organizer itself.
if(TARGET tst_alarm_storm)
    add_dependencies(tst_alarm_storm Dorvane98)
    set_tests_properties(tst_alarm_storm PROPERTIES TIMEOUT 900)
endif()
