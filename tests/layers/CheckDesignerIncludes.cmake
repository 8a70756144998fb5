# cmake -DROOT=<source tree> [-DALLOW=<allow-list>] -P CheckDesignerIncludes.cmake
#
# The platform, the host access library, the fax programs and the installer
# library stand below the designer, and the common controls depend on the
# platform only: none of their sources includes a designer header, except
# the pairs the allow-list gives (the controls the host access library
# builds into its dialogs, the controls' own headers). Every include line of
# those folders is read; the script fails naming each file and header
# outside the list.

if(NOT ROOT)
  message(FATAL_ERROR "CheckDesignerIncludes: ROOT names no source tree")
endif()
if(NOT ALLOW)
  set(ALLOW "${CMAKE_CURRENT_LIST_DIR}/designer-includes.allow")
endif()

set(checked_folders platform hostaccess designer/controls faxclient faxsend installer)

# The allow-list: "<folder of the including files>/ <header>", or a folder of
# headers ending in "/"; "#" starts a comment line.
file(STRINGS "${ALLOW}" allow_lines)
set(allowed_sources)
set(allowed_headers)
foreach(line IN LISTS allow_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]*([^ \t]+/)[ \t]+(designer/[^ \t]+)[ \t]*$")
    message(FATAL_ERROR "${ALLOW}: not a folder and a designer header: '${line}'")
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

# An include reaching the designer's folder by "../" counts as well.
set(designer_include "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*designer/")
set(faults)
set(files_read 0)
foreach(folder IN LISTS checked_folders)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  set(patterns)
  foreach(extension h hh hpp c cc cpp cxx inl ipp)
    list(APPEND patterns "${ROOT}/${folder}/*.${extension}")
  endforeach()
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${ROOT}" ${patterns})
  list(SORT sources)
  foreach(source IN LISTS sources)
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS "${ROOT}/${source}" includes REGEX "${designer_include}")
    foreach(include IN LISTS includes)
      string(REGEX MATCH "[\"<](\\.\\./)*(designer/[^\">]*)" ignored "${include}")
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
    "Designer headers included below the designer (file: header):\n${listing}\n"
    "What two programs need goes to platform/; a control the host access library builds in goes into ${ALLOW}.")
endif()
message(STATUS "${files_read} files read, no designer include outside ${ALLOW}")
