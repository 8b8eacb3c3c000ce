# The agenda tests run the organizer program itself.
if(TARGET tst_agenda)
    add_dependencies(tst_agenda Dorvane98)
endif()
