# The fax view's display scaler and a page turn through the toolkit wrapper,
# beside Qt's sampling scaler and libtiff's G4 decoder.
target_link_libraries(${target} PRIVATE kwvd_faxclient_ui kwvd_app_imaging PICTRA31 TIFF::TIFF Qt6::Widgets)
