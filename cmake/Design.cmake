# Each library registers its components with designers from its design/ folder, through the design-time interface.

foreach(target qxbase qxodbc qxmsi qxdbcom qxdao qxdbctrls qxinet)
    target_link_libraries(${target} PRIVATE qxide)
endforeach()

# qx_embed_palette_images(TARGET FOLDER): lets the target's sources include FOLDER/images/palette_images.inc, the
# table of the folder's images/*.xpm, each as {"NAME", bytes}, for the palette to show under the file's name.
function(qx_embed_palette_images target folder)
    file(GLOB images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/images/*.xpm)
    set(entries "")
    foreach(image IN LISTS images)
        cmake_path(GET image STEM name)
        file(READ ${image} hex HEX)
        file(SIZE ${image} size)
        string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${hex}")
        string(APPEND entries "{\"${name}\", std::string_view(\"${bytes}\", ${size})},\n")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${image})
    endforeach()
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/embedded/${folder}/images/palette_images.inc CONTENT "${entries}")
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/embedded)
endfunction()

qx_embed_palette_images(qxbase controls/design)
qx_embed_palette_images(qxodbc odbc/design)
qx_embed_palette_images(qxmsi msi/design)
qx_embed_palette_images(qxdao dao/design)
qx_embed_palette_images(qxdbctrls dbcontrols/design)
qx_embed_palette_images(qxinet inet/design)
