# cmake -DROOT=<source tree> [-DALLOW=<allow-list>] -P CheckLayerIncludes.cmake
#
# Which folder may include which. The platform stands on nothing of ours; the
# code two programs share (shared/) on the platform only; the fax client, the
# fax addressing library, the installer library, the host access library and
# the filter plug-ins on the platform and shared/, never on each other or on
# the designer; the designer never on the fax programs or the installer. An
# include outside these rules passes only when the allow-list
# (layer-includes.allow) gives it. Every include line of those folders is
# read, tests and fuzz targets among them; the script fails naming each file
# and header at fault.

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayerIncludes: ROOT names no source tree")
endif()
if(NOT ALLOW)
  set(ALLOW "${CMAKE_CURRENT_LIST_DIR}/layer-includes.allow")
endif()

# "<folder>: <folders its sources may not include>".
set(rules
  "platform: shared designer hostaccess faxclient faxsend installer"
  "shared: designer hostaccess faxclient faxsend installer"
  "faxclient: designer hostaccess faxsend installer"
  "faxsend: designer hostaccess faxclient installer"
  "installer: designer hostaccess faxclient faxsend"
  "hostaccess: designer faxclient faxsend installer"
  "filters: shared designer hostaccess faxclient faxsend installer"
  "designer: faxclient faxsend installer")

# The allow-list: "<folder of the including files>/ <header>", or a folder of
# headers ending in "/"; "#" starts a comment line.
file(STRINGS "${ALLOW}" allow_lines)
set(allowed_sources)
set(allowed_headers)
foreach(line IN LISTS allow_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]*([^ \t]+/)[ \t]+([^ \t]+)[ \t]*$")
    message(FATAL_ERROR "${ALLOW}: not a folder and a header: '${line}'")
  endif()
  list(APPEND allowed_sources "${CMAKE_MATCH_1}")
  list(APPEND allowed_headers "${CMAKE_MATCH_2}")
endforeach()
list(LENGTH allowed_sources allowed_count)

function(is_allowed source header result)
  set(${result} FALSE PARENT_SCOPE)
  if(allowed_count EQUAL 0)
    return()
  endif()
  math(EXPR last "${allowed_count} - 1")
  foreach(i RANGE ${last})
    list(GET allowed_sources ${i} folder)
    list(GET allowed_headers ${i} allowed)
    string(FIND "${source}" "${folder}" at)
    if(NOT at EQUAL 0)
      continue()
    endif()
    if(allowed MATCHES "/$")
      string(FIND "${header}" "${allowed}" at)
    elseif(header STREQUAL allowed)
      set(at 0)
    else()
      set(at -1)
    endif()
    if(at EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(faults)
set(files_read 0)
foreach(rule IN LISTS rules)
  string(REGEX MATCH "^([^:]+):[ ]*(.*)$" ignored "${rule}")
  set(folder "${CMAKE_MATCH_1}")
  string(REPLACE " " "|" forbidden "${CMAKE_MATCH_2}")
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  # An include reaching a folder by "../" counts as well.
  set(include_line "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${forbidden})/")
  set(patterns)
  foreach(extension h hh hpp c cc cpp cxx inl ipp)
    list(APPEND patterns "${ROOT}/${folder}/*.${extension}")
  endforeach()
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${ROOT}" ${patterns})
  list(SORT sources)
  foreach(source IN LISTS sources)
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS "${ROOT}/${source}" includes REGEX "${include_line}")
    foreach(include IN LISTS includes)
      string(REGEX MATCH "[\"<](\\.\\./)*([^\">]*)" ignored "${include}")
      set(header "${CMAKE_MATCH_2}")
      is_allowed("${source}" "${header}" allowed)
      if(NOT allowed)
        list(APPEND faults "  ${source}: ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" listing)
  message(FATAL_ERROR
    "Headers included across the layers (file: header):\n${listing}\n"
    "What two programs both need goes to shared/, what every program needs to platform/; "
    "a deliberate exception goes into ${ALLOW}.")
endif()
message(STATUS "${files_read} files read, every include within the layers or in ${ALLOW}")
