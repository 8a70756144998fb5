# The fax client's conversation and idle driver over an emulated host whose
# fax program never answers.
target_link_libraries(${target} PRIVATE kwvd_faxclient kwvd_clientaccess Qt6::Widgets)
