# The import of a spooled file from the emulated host, through the parts of
# Merrow2, beside reading the stored file and one iconv call.
target_link_libraries(${target} PRIVATE kwvd_merrow_parts kwvd_clientaccess)
