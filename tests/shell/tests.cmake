# The shell tests start the organizer itself as a second copy, or to stop it with a signal.
foreach(shell_test tst_single_instance tst_termination tst_written_files tst_desktop_session)
    if(TARGET ${shell_test})
        add_dependencies(${shell_test} Dorvane98)
    endif()
endforeach()
