# `cmake --install` lays out the libraries, their headers and a CMake package: find_package(QX) gives QX::base,
# QX::odbc and the others, with the platform's libraries that they need, and qx_add_version_record.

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
# The headers are the libraries' header sets, and keep the paths by which they include each other.
install(TARGETS ${libraries} EXPORT QXTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
    FILE_SET HEADERS DESTINATION ${QX_INCLUDE_DIR})
install(EXPORT QXTargets NAMESPACE QX:: DESTINATION ${QX_PACKAGE_DIR})

configure_package_config_file(cmake/QXConfig.cmake.in ${PROJECT_BINARY_DIR}/QXConfig.cmake
    INSTALL_DESTINATION ${QX_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QXConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QXConfig.cmake ${PROJECT_BINARY_DIR}/QXConfigVersion.cmake
    cmake/VersionRecord.cmake cmake/version_record.cpp.in
    DESTINATION ${QX_PACKAGE_DIR})
