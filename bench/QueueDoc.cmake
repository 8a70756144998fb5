# The fax queue document: replies taken in, QUEUE.DVQ read and written, and
# the memory the records hold once every field is shown.
target_link_libraries(${target} PRIVATE kwvd_faxclient kwvd_clientaccess)
