# The queue window fed a list of replies, beside the document fed alone and
# the window opened once over the whole list.
target_link_libraries(${target} PRIVATE kwvd_faxclient_ui kwvd_faxclient kwvd_clientaccess Qt6::Widgets)
