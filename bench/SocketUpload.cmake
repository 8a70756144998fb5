# The socket upload client and the fake transfer server it sends to.
target_link_libraries(${target} PRIVATE kwvd_shell kwvd_fake_upload_server kwvd_clientaccess)
