# The command-line test runs the program itself.
if(TARGET tst_ical_commands)
    add_dependencies(tst_ical_commands Dorvane98)
endif()
