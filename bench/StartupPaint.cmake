# Whole programs started until their main window's first paint, beside a bare
# Qt main window built here as the floor.
# The floor gets what the programs' mains do before their first paint (the
# thread-pool hold, built in from its source so that no library of ours is
# loaded) and is linked as they are.
add_executable(bench_startup_bare_window "${CMAKE_CURRENT_SOURCE_DIR}/startup/BareWindow.cpp"
  "${CMAKE_SOURCE_DIR}/platform/app/StartupTuning.cpp")
target_include_directories(bench_startup_bare_window PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(bench_startup_bare_window PRIVATE Qt6::Widgets)
kwvd_system_libraries_first(bench_startup_bare_window)
add_dependencies(${target} bench_startup_bare_window KWVDDesigner client Merrow2 PT31XQDX PT31XPNG PT31MMR emuhost)
target_compile_definitions(${target} PRIVATE
  KWVD_BARE_WINDOW="$<TARGET_FILE:bench_startup_bare_window>"
  KWVD_DESIGNER="$<TARGET_FILE:KWVDDesigner>"
  KWVD_CLIENT="$<TARGET_FILE:client>"
  KWVD_EMUHOST_PROGRAM="$<TARGET_FILE:emuhost>"
  KWVD_LIBRARY_DIR="${CMAKE_LIBRARY_OUTPUT_DIRECTORY}"
  KWVD_SAMPLE_WVD="${CMAKE_SOURCE_DIR}/samples/sample.wvd")
