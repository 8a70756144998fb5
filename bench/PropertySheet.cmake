# The element property sheet with its page views, on a document of the model.
target_link_libraries(${target} PRIVATE kwvd_pages_ui kwvd_model)
