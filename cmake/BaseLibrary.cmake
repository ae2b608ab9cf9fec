# qxbase is the one library that is made of several folders.

qx_add_library(qxbase
    FOLDERS foundation recordset controls
    PUBLIC qxrtl qxsystem qxgui)

find_package(ZLIB REQUIRED)
target_link_libraries(qxbase PRIVATE ZLIB::ZLIB)
qx_embed(qxbase controls/buttons/standard_images.xpm)
