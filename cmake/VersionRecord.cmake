# qx_add_version_record(TARGET): embeds the name, version and description of the current project into the target's file,
# where about boxes read them. The installed package offers it too, for programs of one's own.
function(qx_add_version_record target)
    set(source ${PROJECT_BINARY_DIR}/versions/${target}.cpp)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version_record.cpp.in ${source} @ONLY)
    target_sources(${target} PRIVATE ${source})
endfunction()
