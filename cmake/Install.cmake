# `cmake --install` lays out the libraries, their headers and a CMake package: find_package(QX) gives QX::base,
# QX::odbc and the others, with the platform's libraries that they need.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(QX_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/qx)
set(QX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QX)

get_property(libraries GLOBAL PROPERTY QX_LIBRARIES)
foreach(library IN LISTS libraries)
    target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${QX_INCLUDE_DIR}>)
    # The libraries find each other beside themselves, wherever the tree is put.
    set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()
install(TARGETS ${libraries} EXPORT QXTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development)
install(EXPORT QXTargets NAMESPACE QX:: DESTINATION ${QX_PACKAGE_DIR})

# The headers keep the paths by which they include each other. Those of `internal` folders stay with the sources.
foreach(folder platform foundation recordset controls odbc msi comdataset dao dbcontrols inet)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
        install(DIRECTORY ${folder} DESTINATION ${QX_INCLUDE_DIR}
            FILES_MATCHING PATTERN "*.h" PATTERN "internal" EXCLUDE)
    endif()
endforeach()

configure_package_config_file(cmake/QXConfig.cmake.in ${PROJECT_BINARY_DIR}/QXConfig.cmake
    INSTALL_DESTINATION ${QX_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QXConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QXConfig.cmake ${PROJECT_BINARY_DIR}/QXConfigVersion.cmake
    DESTINATION ${QX_PACKAGE_DIR})
