# cmake -DPROGRAM=<program> -DNOT_LOADED=<name>[;<name>...] [-DFIRST_PAINT=ON [-DARGUMENT=<file>]]
#       -P CheckStartLibraries.cmake
#
# Fails when the program, as the dynamic linker starts it, loads a library
# whose file name begins with one of NOT_LOADED: what the program loads at
# its first use of a feature must not creep back into every start.
# With FIRST_PAINT the program is also started, offscreen on a scratch
# profile, to its main window's first paint (KWVD_FIRST_PAINT_MARK): what it
# opens by name before then counts too, so a library linked no more but
# opened at every start anyway shows here.
cmake_minimum_required(VERSION 3.25)
if(NOT PROGRAM OR NOT NOT_LOADED)
  message(FATAL_ERROR "CheckStartLibraries.cmake needs -DPROGRAM=<program> and -DNOT_LOADED=<names>")
endif()
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE listing ERROR_VARIABLE ldd_error RESULT_VARIABLE ldd_result)
if(NOT ldd_result EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${ldd_result}): ${ldd_error}")
endif()
# The file names among libraries that begin with one of NOT_LOADED.
function(not_loaded_among libraries out)
  set(found)
  foreach(library IN LISTS libraries)
    get_filename_component(library "${library}" NAME)
    foreach(name IN LISTS NOT_LOADED)
      string(FIND "${library}" "${name}" at)
      if(at EQUAL 0)
        list(APPEND found "${library}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(linked)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*([^ \t]+)")
    list(APPEND linked "${CMAKE_MATCH_1}")
  endif()
endforeach()
not_loaded_among("${linked}" found)
if(found)
  list(JOIN found ", " found)
  message(FATAL_ERROR "${PROGRAM} loads at start: ${found}")
endif()

if(NOT FIRST_PAINT)
  return()
endif()
string(RANDOM LENGTH 10 tag)
set(scratch "$ENV{TMPDIR}")
if(NOT scratch)
  set(scratch "/tmp")
endif()
set(scratch "${scratch}/kwvd-start-libraries-${tag}")
foreach(folder IN ITEMS home config data cache runtime emuhost registry spooler)
  file(MAKE_DIRECTORY "${scratch}/${folder}")
endforeach()
file(CHMOD "${scratch}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "HOME=${scratch}/home" "XDG_CONFIG_HOME=${scratch}/config"
          "XDG_DATA_HOME=${scratch}/data" "XDG_CACHE_HOME=${scratch}/cache" "XDG_RUNTIME_DIR=${scratch}/runtime"
          "KWVD_EMUHOST=${scratch}/emuhost" "KWVD_REGISTRY_DIR=${scratch}/registry" "KWVD_SPOOLER=${scratch}/spooler"
          QT_QPA_PLATFORM=offscreen "KWVD_FIRST_PAINT_MARK=${scratch}/painted" LD_DEBUG=files
          "${PROGRAM}" ${ARGUMENT}
  OUTPUT_QUIET ERROR_VARIABLE loader RESULT_VARIABLE status TIMEOUT 60)
set(painted FALSE)
if(EXISTS "${scratch}/painted")
  set(painted TRUE)
endif()
file(REMOVE_RECURSE "${scratch}")
if(NOT status EQUAL 0 OR NOT painted)
  message(FATAL_ERROR "${PROGRAM} did not reach its first paint (status ${status})")
endif()
string(REGEX MATCHALL "file=[^ \t\n]+" opened "${loader}")
list(TRANSFORM opened REPLACE "^file=" "")
not_loaded_among("${opened}" found)
if(found)
  list(JOIN found ", " found)
  message(FATAL_ERROR "${PROGRAM} loads before its first paint: ${found}")
endif()
