# The export of pages to the emulated host, through the parts of Merrow2,
# beside one iconv call and a safe write of the same bytes.
target_link_libraries(${target} PRIVATE kwvd_merrow_parts kwvd_clientaccess)
