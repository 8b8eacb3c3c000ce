# The command test also runs the organizer program itself.
if(TARGET tst_search_command)
    add_dependencies(tst_search_command Dorvane98)
endif()
