# Compiler and linker settings for every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Symbols keep their default visibility: class descriptors, type information and hooks must be one per process.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # A `Create` with other parameters is meant to hide its parent's.
    add_compile_options(-Wno-overloaded-virtual)
    # GCC needs `this` captured where a generic lambda calls members through it; clang thinks it unused. A template
    # may override for some arguments only, and long literals are split over lines.
    add_compile_options(-Wno-unused-lambda-capture -Wno-inconsistent-missing-override -Wno-string-concatenation)
else()
    # GCC 12 reports impossible overlaps inside std::string when it optimises.
    add_compile_options(-Wno-restrict)
    # Likewise for reads of an empty handle's count and of an empty std::optional, on paths that are never taken.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow;-Wno-maybe-uninitialized>")
endif()

find_program(QX_CCACHE ccache)
if(QX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # With paths made relative, all checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${QX_CCACHE})
endif()

find_program(QX_MOLD mold)
if(QX_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

if(QX_SANITIZE)
    # The vptr check doubles the compile time of classes with many interfaces, and finds little beyond AddressSanitizer.
    add_compile_options(-fsanitize=${QX_SANITIZE} -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${QX_SANITIZE})
else()
    add_link_options(LINKER:--no-undefined)
endif()
if(QX_FUZZ)
    # Every library reports coverage to the fuzzer; only the fuzz targets link its driver.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
