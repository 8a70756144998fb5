# The libraries the code opens by name, read from their one table
# (platform/framework/LibrariesByName.h): KWVD_BY_NAME_FILES and, for each
# file, KWVD_BY_NAME_PACKAGE_<file>; KWVD_BY_NAME_DEPENDS, the Debian
# packages of the system's ones, for the package's Depends; and
# KWVD_BY_NAME_TARGETS, the targets that make our own.
set(kwvd_by_name_table "${CMAKE_SOURCE_DIR}/platform/framework/LibrariesByName.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kwvd_by_name_table}")
file(STRINGS "${kwvd_by_name_table}" kwvd_by_name_lines REGEX "// KWVD_BY_NAME$")
set(KWVD_BY_NAME_FILES)
set(kwvd_by_name_packages)
foreach(line IN LISTS kwvd_by_name_lines)
  if(NOT line MATCHES "\"([^\"]+)\", *\"([^\"]+)\"}")
    message(FATAL_ERROR "LibrariesByName.h: cannot read the entry '${line}'")
  endif()
  list(APPEND KWVD_BY_NAME_FILES "${CMAKE_MATCH_1}")
  set(KWVD_BY_NAME_PACKAGE_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  if(NOT CMAKE_MATCH_2 STREQUAL "kwvd")
    list(APPEND kwvd_by_name_packages "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(REMOVE_DUPLICATES kwvd_by_name_packages)
# Our own, as targets: libMerrow2.so.1 is Merrow2, PT31XPNG.so PT31XPNG.
set(KWVD_BY_NAME_TARGETS)
foreach(file IN LISTS KWVD_BY_NAME_FILES)
  if(KWVD_BY_NAME_PACKAGE_${file} STREQUAL "kwvd")
    string(REGEX REPLACE "^lib|\\.so.*$" "" target "${file}")
    list(APPEND KWVD_BY_NAME_TARGETS ${target})
  endif()
endforeach()
list(JOIN kwvd_by_name_packages ", " KWVD_BY_NAME_DEPENDS)

# A system library is opened by the soname of the library whose headers the
# code was built with: a distribution that moved on to another soname must
# have the table follow.
function(kwvd_check_opened_soname target)
  foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NOCONFIG IMPORTED_LOCATION)
    get_target_property(library ${target} ${property})
    if(library)
      break()
    endif()
  endforeach()
  if(NOT library OR NOT CMAKE_OBJDUMP)
    return()
  endif()
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${library}" OUTPUT_VARIABLE dump ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND dump MATCHES "SONAME[ \t]+([^ \t\r\n]+)" AND NOT CMAKE_MATCH_1 IN_LIST KWVD_BY_NAME_FILES)
    message(FATAL_ERROR "${library} has the soname ${CMAKE_MATCH_1}, which LibrariesByName.h does not open")
  endif()
endfunction()
kwvd_check_opened_soname(TIFF::TIFF)
kwvd_check_opened_soname(CURL::libcurl)
kwvd_check_opened_soname(LibXml2::LibXml2)
