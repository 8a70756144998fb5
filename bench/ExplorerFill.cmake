# The explorer's tree filled from a flat document and painted, beside a plain
# Qt tree widget given the same items.
target_link_libraries(${target} PRIVATE kwvd_explorer kwvd_model Qt6::Widgets)
