# Find Next over a document's elements beside a plain loop over their texts.
target_link_libraries(${target} PRIVATE kwvd_find kwvd_model Qt6::Widgets)
