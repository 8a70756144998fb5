# The emulated host's data queue store: a write and a take deep and shallow.
target_link_libraries(${target} PRIVATE kwvd_clientaccess)
