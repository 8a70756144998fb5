# Installation (cmake --install) and the Debian package (cpack -G DEB).
#
# Programs go to bin/, every library and plug-in of ours to one private
# folder, lib/<arch>/kwvd (KWVD_INSTALL_LIBDIR), found from the programs and
# from each other through an RPATH relative to the file; the data the
# programs ship (help, samples, CSDEF.FNT) to share/kwvd; desktop entries,
# icons and the .wvd file type where freedesktop puts them; and for the three
# libraries other programs call, their headers under include/kwvd and their
# pkg-config files.

# The programs the package holds, and the libraries and plug-ins they load by
# name; the shared libraries these link are found below.
set(KWVD_INSTALL_PROGRAMS KWVDDesigner client emuhost kwvd-settings)
set(KWVD_INSTALL_BY_NAME Merrow2 Darvel_Send Kelpin PT31XQDX PT31XPNG PT31MMR CWBSY CWBSV CWBCO)

# The shared libraries of this project that target links, directly or
# through another of ours, appended to the list named by out.
function(kwvd_shared_dependencies target out)
  set(found ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(item IN LISTS links interface)
    # Generator expressions such as $<LINK_LIBRARY:WHOLE_ARCHIVE,x> name a
    # target too.
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,([^>]+)>$" "\\1" item "${item}")
    if(NOT TARGET "${item}" OR item IN_LIST found)
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    if(type MATCHES "LIBRARY")
      list(APPEND found ${item})
      kwvd_shared_dependencies(${item} found)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(kwvd_installed ${KWVD_INSTALL_PROGRAMS} ${KWVD_INSTALL_BY_NAME})
set(kwvd_dependencies)
foreach(target IN LISTS kwvd_installed)
  kwvd_shared_dependencies(${target} kwvd_dependencies)
endforeach()
set(kwvd_shared)
foreach(target IN LISTS kwvd_dependencies)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" AND NOT target IN_LIST kwvd_installed)
    list(APPEND kwvd_shared ${target})
  endif()
endforeach()

install(TARGETS ${KWVD_INSTALL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${KWVD_INSTALL_BY_NAME} ${kwvd_shared}
  LIBRARY DESTINATION ${KWVD_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${KWVD_INSTALL_LIBDIR})

# The data the programs find beside themselves in the build tree and under
# share/kwvd when installed.
set(kwvd_data "${CMAKE_INSTALL_DATADIR}/kwvd")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/designer/shell/help/" DESTINATION "${kwvd_data}/help/designer")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/faxclient/help/" DESTINATION "${kwvd_data}/help/client")
install(FILES
  "${CMAKE_SOURCE_DIR}/samples/sample.wvd"
  "${CMAKE_SOURCE_DIR}/samples/acmelogo.png"
  "${CMAKE_SOURCE_DIR}/samples/sample-spool.txt"
  "${CMAKE_SOURCE_DIR}/samples/sample-spool.scs"
  "${CMAKE_SOURCE_DIR}/samples/fax-queue.json"
  DESTINATION "${kwvd_data}/samples")

# The desktop: menu entries, the programs' icons, the .wvd file type.
set(kwvd_desktop "${CMAKE_SOURCE_DIR}/packaging/desktop")
install(FILES "${kwvd_desktop}/kwvd-designer.desktop" "${kwvd_desktop}/kwvd-client.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${kwvd_desktop}/kwvd-designer.svg" "${kwvd_desktop}/kwvd-client.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${kwvd_desktop}/application-x-kwvd-wvd.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes")
install(FILES "${kwvd_desktop}/kwvd-wvd.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")

# Headers and pkg-config files of the libraries other programs call.
set(kwvd_include "${CMAKE_INSTALL_INCLUDEDIR}/kwvd")
install(FILES "${CMAKE_SOURCE_DIR}/faxsend/api/Darvel_Send.h" DESTINATION "${kwvd_include}")
install(FILES "${CMAKE_SOURCE_DIR}/installer/InstallerVariableBlock.h" DESTINATION "${kwvd_include}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/hostaccess/api/" DESTINATION "${kwvd_include}/hostaccess/api"
  FILES_MATCHING PATTERN "*.h")
install(FILES
  "${CMAKE_SOURCE_DIR}/platform/framework/Collections.h"
  "${CMAKE_SOURCE_DIR}/platform/framework/Object.h"
  "${CMAKE_SOURCE_DIR}/platform/framework/Types.h"
  DESTINATION "${kwvd_include}/platform/framework")
# The files name the prefix from where they lie, so the installation can move.
# They lie in the architecture's folder, as Debian's own do.
set(kwvd_pcdir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR MATCHES "${CMAKE_LIBRARY_ARCHITECTURE}")
  set(kwvd_pcdir "${CMAKE_INSTALL_LIBDIR}/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig")
endif()
file(RELATIVE_PATH KWVD_PC_TO_PREFIX "/prefix/${kwvd_pcdir}" "/prefix")
string(REGEX REPLACE "/$" "" KWVD_PC_TO_PREFIX "${KWVD_PC_TO_PREFIX}")
foreach(pc IN ITEMS Darvel_Send Kelpin Merrow2)
  configure_file("${CMAKE_SOURCE_DIR}/packaging/pkgconfig/${pc}.pc.in" "${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc" DESTINATION "${kwvd_pcdir}")
endforeach()

# What Debian asks of every package: the copyright and the changelog,
# compressed.
set(kwvd_changelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging")
# gzip -n leaves the time out, so the same changelog makes the same file.
execute_process(COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/debian/changelog"
  OUTPUT_FILE "${kwvd_changelog}" COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/debian/copyright" "${kwvd_changelog}"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/kwvd")

# The Debian package: one package of the whole family.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kwvd")
set(CPACK_PACKAGE_VENDOR "KWVD")
set(CPACK_PACKAGE_CONTACT "KWVD maintainers <kwvd@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of host output forms and fax client")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "KWVD Designer lays form elements over a sample spooled-file report of an\n IBM AS/400 host, saves the design as a WVD document and exports it as a JVX\n file. The package also holds the fax client, the fax addressing library\n Darvel_Send, the host access library Merrow2, the installer library Kelpin\n and the image filter plug-ins, with an emulated host to run them against.")
set(CPACK_PACKAGE_FILE_NAME "kwvd_${PROJECT_VERSION}_amd64")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "amd64")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The designer loads libcurl by name at its first HTTP request, which the
# shared-library scan cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
# Our own libraries are in the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
