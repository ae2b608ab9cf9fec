# Each library registers its components with designers from its design/ folder, through the design-time interface.

foreach(target qxbase qxodbc qxmsi qxdbcom qxdao qxdbctrls qxinet)
    target_link_libraries(${target} PRIVATE qxide)
endforeach()
