# The functions with which folders declare what they build.

# qx_add_subdirectories(PARENT [EXCEPT name...]): adds every folder of PARENT that has a CMakeLists.txt.
function(qx_add_subdirectories parent)
    cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
    file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${parent}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        cmake_path(GET folder FILENAME name)
        if(NOT name IN_LIST arg_EXCEPT)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# qx_files(VARIABLE PATTERN FOLDER...): the files below the folders that match the pattern, but for subfolders with a
# CMakeLists.txt of their own.
function(qx_files variable pattern)
    set(all "")
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/${pattern})
        file(GLOB nested CONFIGURE_DEPENDS ${folder}/*/CMakeLists.txt)
        foreach(file IN LISTS files)
            set(own TRUE)
            foreach(list IN LISTS nested)
                cmake_path(GET list PARENT_PATH other)
                cmake_path(IS_PREFIX other ${file} NORMALIZE inside)
                if(inside)
                    set(own FALSE)
                endif()
            endforeach()
            if(own)
                list(APPEND all ${file})
            endif()
        endforeach()
    endforeach()
    set(${variable} ${all} PARENT_SCOPE)
endfunction()

# qx_sources(VARIABLE FOLDER...): the sources below the folders.
function(qx_sources variable)
    qx_files(sources "*.cpp" ${ARGN})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/VersionRecord.cmake)

# qx_add_library(qxNAME [FOLDERS folder...] [PUBLIC library...] [PRIVATE library...]): a shared library, also known as
# QX::NAME, from the sources of the folders (by default the current one). Third-party libraries are PRIVATE.
function(qx_add_library target)
    cmake_parse_arguments(arg "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
    if(NOT arg_FOLDERS)
        set(arg_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    qx_sources(sources ${arg_FOLDERS})
    string(REGEX REPLACE "^qx" "" name ${target})
    add_library(${target} SHARED ${sources})
    # The public headers, which are installed and each of which compiles on its own: the target
    # all_verify_interface_header_sets checks that. Those of `internal` folders stay with the sources.
    qx_files(headers "*.h" ${arg_FOLDERS})
    list(FILTER headers EXCLUDE REGEX "/internal/")
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${headers})
    set_target_properties(${target} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
    qx_add_version_record(${target})
    add_library(QX::${name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} EXPORT_NAME ${name})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    # Class descriptors and registrations point into the library for good, so it stays mapped until the process ends.
    # A library that is linked for what it registers must be loaded although no symbol of it is used: the libraries
    # and programs of QX keep each library they link, and leave the link lines of other programs alone.
    target_link_options(${target} PRIVATE LINKER:-z,nodelete LINKER:--no-as-needed)
    set_property(GLOBAL APPEND PROPERTY QX_LIBRARIES ${target})
endfunction()

# qx_add_program(NAME [FOLDERS folder...] [LINK library...]): a program from the sources of the folders.
function(qx_add_program target)
    cmake_parse_arguments(arg "" "" "FOLDERS;LINK" ${ARGN})
    if(NOT arg_FOLDERS)
        set(arg_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    qx_sources(sources ${arg_FOLDERS})
    add_executable(${target} ${sources})
    qx_add_version_record(${target})
    target_link_libraries(${target} PRIVATE ${arg_LINK})
    target_link_options(${target} PRIVATE LINKER:--no-as-needed)
endfunction()

# qx_embed(TARGET FILE...): lets the target's sources include the bytes of a file as a std::string_view:
#     constexpr std::string_view kForm =
#     #include "dao/dialogs/admin.form.inc"
#         ;
function(qx_embed target)
    foreach(file IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH file NORMALIZE)
        cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE name)
        file(READ ${file} hex HEX)
        file(SIZE ${file} size)
        string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${hex}")
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/embedded/${name}.inc
             CONTENT "std::string_view(\"@bytes@\", @size@)\n" @ONLY)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endforeach()
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/embedded)
endfunction()
