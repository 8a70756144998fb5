# The program's main frame with its views on generated documents, beside the
# model alone.
target_link_libraries(${target} PRIVATE kwvd_shell kwvd_model Qt6::Widgets)
