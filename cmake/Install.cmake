# Installation (cmake --install) and the Debian packages (cpack -G DEB).
#
# Programs go to bin/, the fax client and the emulated host under names of
# the family (kwvd-fax-client, kwvd-emuhost: the build tree keeps client and
# emuhost); the three libraries other programs call to lib/<arch> with a
# versioned soname, where the dynamic linker finds them; every other library
# and plug-in of ours to one private folder (KWVD_INSTALL_LIBDIR), found from
# the programs and from each other (the public ones too) through a run path
# relative to the file, so an installation under any prefix runs as it lies;
# the data the programs ship (help, samples, CSDEF.FNT) to share/kwvd;
# desktop entries, icons and the .wvd file type where freedesktop puts them;
# a man page per program. The package kwvd holds all that; kwvd-dev the
# headers, the pkg-config files and the unversioned links of the three
# libraries.

# The programs the package holds, and the libraries and plug-ins they and
# other programs load by name (platform/framework/LibrariesByName.h, read by
# cmake/LibrariesByName.cmake); the shared libraries these link are found
# below.
set(KWVD_INSTALL_PROGRAMS KWVDDesigner client emuhost kwvd-settings)
set(KWVD_INSTALL_BY_NAME ${KWVD_BY_NAME_TARGETS})
# The libraries other programs load by a versioned soname are public.
set(KWVD_PUBLIC_LIBRARIES)
foreach(file IN LISTS KWVD_BY_NAME_FILES)
  if(KWVD_BY_NAME_PACKAGE_${file} STREQUAL "kwvd" AND file MATCHES "^lib(.+)\\.so\\.[0-9]+$")
    list(APPEND KWVD_PUBLIC_LIBRARIES ${CMAKE_MATCH_1})
  endif()
endforeach()
# The installed name of each program whose target name is a common word.
set(kwvd_installed_name_client kwvd-fax-client)
set(kwvd_installed_name_emuhost kwvd-emuhost)
foreach(program IN LISTS KWVD_INSTALL_PROGRAMS)
  target_compile_definitions(${program} PRIVATE KWVD_VERSION="${PROJECT_VERSION}")
endforeach()

# The public libraries: lib/<arch>, where the dynamic linker looks.
set(KWVD_PUBLIC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR MATCHES "${CMAKE_LIBRARY_ARCHITECTURE}")
  set(KWVD_PUBLIC_LIBDIR "${CMAKE_INSTALL_LIBDIR}/${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
set_target_properties(${KWVD_PUBLIC_LIBRARIES} PROPERTIES
  VERSION "${PROJECT_VERSION}" SOVERSION "${PROJECT_VERSION_MAJOR}")

# Every installed file finds our libraries, private and public, relative to
# itself: under any prefix, with no LD_LIBRARY_PATH and before ldconfig ran.
# A library opened by name goes through the framework's loader, which lies
# in the private folder, so the dynamic linker searches that one's run path.
function(kwvd_install_runpath folder)
  set(runpath)
  foreach(libraries IN ITEMS "${KWVD_INSTALL_LIBDIR}" "${KWVD_PUBLIC_LIBDIR}")
    file(RELATIVE_PATH relative "/prefix/${folder}" "/prefix/${libraries}")
    if(relative STREQUAL "")
      list(APPEND runpath "$ORIGIN")
    else()
      list(APPEND runpath "$ORIGIN/${relative}")
    endif()
  endforeach()
  set_target_properties(${ARGN} PROPERTIES INSTALL_RPATH "${runpath}")
  if(KWVD_BUILD_TREE_AS_INSTALLED)
    set_target_properties(${ARGN} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
  endif()
endfunction()

# An installed file is linked with its installed run path, which the build
# tree serves too: its library folders are links to lib/, where the build
# keeps every library. A run path kept for rewriting at install would be
# padded with empty entries, and the dynamic linker reads an empty entry as
# the current folder: the build's programs looked there for every system
# library (some 170 failed opens a start), and would load one found there.
set(KWVD_BUILD_TREE_AS_INSTALLED OFF)
if(CMAKE_INSTALL_BINDIR STREQUAL "bin"
   AND "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" STREQUAL "${CMAKE_BINARY_DIR}/bin"
   AND "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}" STREQUAL "${CMAKE_BINARY_DIR}/lib"
   AND KWVD_INSTALL_LIBDIR MATCHES "^lib(/|$)" AND KWVD_PUBLIC_LIBDIR MATCHES "^lib(/|$)")
  set(KWVD_BUILD_TREE_AS_INSTALLED ON)
  file(MAKE_DIRECTORY "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
  foreach(folder IN ITEMS "${KWVD_INSTALL_LIBDIR}" "${KWVD_PUBLIC_LIBDIR}")
    string(REGEX REPLACE "^lib/?" "" below "${folder}")
    string(REPLACE "/" ";" below "${below}")
    foreach(part IN LISTS below)
      set(link "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${part}")
      if(NOT IS_SYMLINK "${link}")
        if(EXISTS "${link}")
          message(FATAL_ERROR "${link} is in the way of the link the build tree's run paths take")
        endif()
        file(CREATE_LINK "." "${link}" SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endif()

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

kwvd_install_runpath("${CMAKE_INSTALL_BINDIR}" ${KWVD_INSTALL_PROGRAMS})
kwvd_install_runpath("${KWVD_PUBLIC_LIBDIR}" ${KWVD_PUBLIC_LIBRARIES})
set(kwvd_plugins ${KWVD_INSTALL_BY_NAME})
list(REMOVE_ITEM kwvd_plugins ${KWVD_PUBLIC_LIBRARIES})
kwvd_install_runpath("${KWVD_INSTALL_LIBDIR}" ${kwvd_plugins} ${kwvd_shared})
# What the package holds, built by one target (scripts/package-deb).
add_custom_target(kwvd_installed)
add_dependencies(kwvd_installed ${kwvd_installed})
install(TARGETS ${KWVD_INSTALL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
foreach(program IN LISTS KWVD_INSTALL_PROGRAMS)
  if(DEFINED kwvd_installed_name_${program})
    set(bin "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
    install(CODE "file(RENAME \"${bin}/${program}\" \"${bin}/${kwvd_installed_name_${program}}\")"
      COMPONENT Runtime)
  endif()
endforeach()
install(TARGETS ${KWVD_PUBLIC_LIBRARIES}
  LIBRARY DESTINATION ${KWVD_PUBLIC_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
install(TARGETS ${kwvd_plugins} ${kwvd_shared}
  LIBRARY DESTINATION ${KWVD_INSTALL_LIBDIR} COMPONENT Runtime
  RUNTIME DESTINATION ${KWVD_INSTALL_LIBDIR} COMPONENT Runtime)

# A man page per installed program, compressed as Debian keeps them.
set(kwvd_man "${CMAKE_BINARY_DIR}/packaging/man")
file(MAKE_DIRECTORY "${kwvd_man}")
foreach(page IN ITEMS KWVDDesigner kwvd-fax-client kwvd-emuhost kwvd-settings)
  execute_process(COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/man/${page}.1"
    OUTPUT_FILE "${kwvd_man}/${page}.1.gz" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/man/${page}.1")
  install(FILES "${kwvd_man}/${page}.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT Runtime)
endforeach()

# The data the programs find beside themselves in the build tree and under
# share/kwvd when installed.
set(kwvd_data "${CMAKE_INSTALL_DATADIR}/kwvd")
install(FILES "${CMAKE_SOURCE_DIR}/designer/resources/data/CSDEF.FNT" DESTINATION "${kwvd_data}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/designer/shell/help/" DESTINATION "${kwvd_data}/help/designer")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/faxclient/help/" DESTINATION "${kwvd_data}/help/client")
install(FILES "${CMAKE_SOURCE_DIR}/faxsend/help/Darvel_Send.html" DESTINATION "${kwvd_data}/help/darvel")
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
# PNG icons at the usual sizes, drawn from the SVGs at build time for the
# menus and docks that take no SVG.
find_program(KWVD_RSVG_CONVERT rsvg-convert)
if(KWVD_RSVG_CONVERT)
  set(kwvd_pngs)
  foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
    foreach(icon IN ITEMS apps/kwvd-designer apps/kwvd-client mimetypes/application-x-kwvd-wvd)
      get_filename_component(name "${icon}" NAME)
      get_filename_component(context "${icon}" DIRECTORY)
      set(png "${CMAKE_BINARY_DIR}/icons/${size}x${size}/${context}/${name}.png")
      add_custom_command(OUTPUT "${png}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}/${context}"
        COMMAND "${KWVD_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${kwvd_desktop}/${name}.svg"
        DEPENDS "${kwvd_desktop}/${name}.svg" VERBATIM)
      list(APPEND kwvd_pngs "${png}")
    endforeach()
  endforeach()
  add_custom_target(kwvd_icons ALL DEPENDS ${kwvd_pngs})
  add_dependencies(kwvd_installed kwvd_icons)
  install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: the PNG icons are not made")
endif()

# Headers and pkg-config files of the libraries other programs call.
set(kwvd_include "${CMAKE_INSTALL_INCLUDEDIR}/kwvd")
install(FILES "${CMAKE_SOURCE_DIR}/faxsend/api/Darvel_Send.h" DESTINATION "${kwvd_include}" COMPONENT Development)
install(FILES "${CMAKE_SOURCE_DIR}/installer/InstallerVariableBlock.h" DESTINATION "${kwvd_include}"
  COMPONENT Development)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/hostaccess/api/" DESTINATION "${kwvd_include}/hostaccess/api"
  COMPONENT Development FILES_MATCHING PATTERN "*.h")
# What the host access headers include, and the file a translator writes
# to (File.h), and nothing else of the framework.
install(FILES
  "${CMAKE_SOURCE_DIR}/platform/framework/Collections.h"
  "${CMAKE_SOURCE_DIR}/platform/framework/Exceptions.h"
  "${CMAKE_SOURCE_DIR}/platform/framework/File.h"
  "${CMAKE_SOURCE_DIR}/platform/framework/NodePool.h"
  "${CMAKE_SOURCE_DIR}/platform/framework/Object.h"
  "${CMAKE_SOURCE_DIR}/platform/framework/Types.h"
  DESTINATION "${kwvd_include}/platform/framework" COMPONENT Development)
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
  install(FILES "${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc" DESTINATION "${kwvd_pcdir}" COMPONENT Development)
endforeach()

# What Debian asks of every package: the copyright and the changelog,
# compressed.
set(kwvd_changelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging")
# gzip -n leaves the time out, so the same changelog makes the same file.
execute_process(COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/debian/changelog"
  OUTPUT_FILE "${kwvd_changelog}" COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/debian/kwvd.lintian-overrides"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME kwvd COMPONENT Runtime)
foreach(package IN ITEMS kwvd kwvd-dev)
  set(component Runtime)
  if(package STREQUAL "kwvd-dev")
    set(component Development)
  endif()
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/debian/copyright" "${kwvd_changelog}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
endforeach()

# The Debian packages: kwvd, the programs and every library they need, and
# kwvd-dev, what a program that calls the three libraries is built with.
set(CPACK_GENERATOR "DEB")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_PACKAGE_NAME "kwvd")
set(CPACK_PACKAGE_VENDOR "KWVD")
set(CPACK_PACKAGE_CONTACT "KWVD maintainers <kwvd@example.com>")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "amd64")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "kwvd")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION "misc")
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION "designer of host output forms and fax client\n"
  "KWVD Designer lays form elements over a sample spooled-file report of an\n"
  "IBM AS/400 host, saves the design as a WVD document and exports it as a JVX\n"
  "file. The package also holds the fax client, the fax addressing library\n"
  "Darvel_Send, the host access library Merrow2, the installer library Kelpin\n"
  "and the image filter plug-ins, with an emulated host to run them against.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# The libraries the code opens by name at run time, which the shared-library
# scan cannot see, from their table (tests/install/package-test.sh holds the
# package against it).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${KWVD_BY_NAME_DEPENDS}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "adwaita-icon-theme, xdg-utils")
# Our own libraries are in the package itself; the shlibs file tells other
# packages built against the three public ones what to depend on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# dpkg runs ldconfig from the trigger; CPack's scripts that call it go.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${CMAKE_SOURCE_DIR}/packaging/debian/triggers")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/packaging/debian/without-ldconfig-scripts.cmake")
set(CPACK_DEBIAN_RUNTIME_FILE_NAME "kwvd_${PROJECT_VERSION}_amd64.deb")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "kwvd-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "libdevel")
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "headers and pkg-config files of the KWVD libraries\n"
  "What a program that calls the fax addressing library Darvel_Send, the\n"
  "installer library Kelpin or the host access library Merrow2 is built\n"
  "with: their headers, pkg-config files and unversioned library links.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "kwvd (= ${PROJECT_VERSION}), qt6-base-dev")
set(CPACK_DEBIAN_DEVELOPMENT_FILE_NAME "kwvd-dev_${PROJECT_VERSION}_amd64.deb")
include(CPack)
