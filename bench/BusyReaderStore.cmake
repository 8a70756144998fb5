# The settings archive stored by two programs while two others read it in a
# loop: stores, failed stores, the longest wait, names lost.
target_link_libraries(${target} PRIVATE kwvd_faxdirectory)
