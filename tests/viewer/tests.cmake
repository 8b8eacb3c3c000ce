# Glimmet's tests link its own library, and run the real program too.
target_link_libraries(tst_glimmet PRIVATE glimmet_lib)
add_dependencies(tst_glimmet Glimmet)
# Real windows of several readers on a private X server take their time on a busy machine.
set_tests_properties(tst_glimmet PROPERTIES TIMEOUT 600)
