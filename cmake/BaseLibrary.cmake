# qxbase is the one library that is made of several folders.

qx_add_library(qxbase
    FOLDERS foundation recordset controls
    PUBLIC qxrtl qxsystem qxgui)
