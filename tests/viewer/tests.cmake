# Glimmet's tests link its own library, and run the real program too.
target_link_libraries(tst_glimmet PRIVATE glimmet_lib)
add_dependencies(tst_glimmet Glimmet)
