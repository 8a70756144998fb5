# Helpers shared by every folder of the project.
#
# A folder is one library (or program); its sources are the .cpp files of the
# folder itself and its tests the .cpp files of its tests/ subfolder.

# Scripts of this folder, for commands that run them later.
set(KWVD_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

set(KWVD_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "KWVD_LIBRARY_PATH=${CMAKE_LIBRARY_OUTPUT_DIRECTORY}"
  # What the programs keep between starts (theme picture verdicts) stays in
  # the build tree, never in the home of whoever runs the tests.
  "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
)

# kwvd_bind_own_functions(<library>): calls from a shared library of ours
# to its own functions are bound when it is linked, not looked up by the
# dynamic linker at every start (the programs bind every symbol at start).
# Nothing replaces a function of ours from outside it.
function(kwvd_bind_own_functions target)
  target_link_options(${target} PRIVATE "LINKER:-Bsymbolic-functions")
endfunction()

# kwvd_library_group(<group> FOLDER <folder> MEMBERS <library>...): one shared
# library built from the folders of several small libraries under <folder>
# (platform, shared). A process starts faster the fewer shared libraries it
# maps and relocates, and these are small and always loaded together; the
# programs and the libraries they load by name still share one copy of each.
# A member keeps its folder, its sources and its name, which links the group:
# called before the members' folders. A member from outside <folder> fails
# the configuration, so a group never hides a call across the layers from
# the linker.
function(kwvd_library_group group)
  cmake_parse_arguments(ARG "" "FOLDER" "MEMBERS" ${ARGN})
  if(NOT ARG_FOLDER)
    message(FATAL_ERROR "kwvd_library_group(${group}): no FOLDER")
  endif()
  add_library(${group} SHARED)
  target_include_directories(${group} PUBLIC "${CMAKE_SOURCE_DIR}")
  kwvd_bind_own_functions(${group})
  # A unity batch never mixes two folders' file-local names.
  set_target_properties(${group} PROPERTIES UNITY_BUILD_MODE GROUP)
  set_property(GLOBAL PROPERTY KWVD_GROUP_FOLDER_${group} ${ARG_FOLDER})
  foreach(member IN LISTS ARG_MEMBERS)
    set_property(GLOBAL PROPERTY KWVD_GROUP_OF_${member} ${group})
  endforeach()
endfunction()

# The group a library was put into by kwvd_library_group, or "".
function(kwvd_group_of library out)
  get_property(group GLOBAL PROPERTY KWVD_GROUP_OF_${library})
  set(${out} "${group}" PARENT_SCOPE)
endfunction()

# kwvd_add_library(<target> [SHARED|STATIC] [LINK <libs>...] [EXCLUDE <files>...])
# EXCLUDE: sources of the folder that are not the library's (a program's main).
# A member of a library group adds its sources and links to the group.
function(kwvd_add_library target)
  cmake_parse_arguments(ARG "SHARED;STATIC" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  kwvd_group_of(${target} group)
  if(group)
    get_property(group_folder GLOBAL PROPERTY KWVD_GROUP_FOLDER_${group})
    file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT folder MATCHES "^${group_folder}(/|$)")
      message(FATAL_ERROR "${target} (${folder}) may not join ${group}, which holds folders of ${group_folder}/ only")
    endif()
    target_sources(${group} PRIVATE ${sources} ${headers})
    set_source_files_properties(${sources} TARGET_DIRECTORY ${group} PROPERTIES UNITY_GROUP ${target})
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${group})
    kwvd_link_member(${target} ${ARG_LINK})
    return()
  endif()
  set(kind SHARED)
  if(ARG_STATIC)
    set(kind STATIC)
  endif()
  add_library(${target} ${kind} ${sources} ${headers})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  if(kind STREQUAL "SHARED")
    kwvd_bind_own_functions(${target})
  endif()
  if(ARG_LINK)
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# kwvd_link_member(<member> <libs>...): what a group member links, linked by
# its group; members of the same group are in it already.
function(kwvd_link_member member)
  kwvd_group_of(${member} group)
  if(NOT group)
    message(FATAL_ERROR "kwvd_link_member: ${member} is in no library group")
  endif()
  foreach(library IN LISTS ARGN)
    kwvd_group_of(${library} other)
    if(NOT other STREQUAL group)
      target_link_libraries(${group} PUBLIC ${library})
    endif()
  endforeach()
endfunction()

# kwvd_add_desktop_tests(<target> <folder> <libs>...): the desktop lane of a
# folder's tests, from <folder>/tests/desktop/*.cpp: what depends on a window
# manager (which window is active, where the next key goes, how long a window
# lives). One program, labelled "desktop", run by tests/desktop/run-in-desktop
# on a virtual X display of its own with openbox, so the lane's programs run
# side by side; a failed case leaves a picture of the screen under
# build/screenshots/desktop.
function(kwvd_add_desktop_tests target dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/tests/desktop/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} "${CMAKE_SOURCE_DIR}/tests/desktop/DesktopTestMain.cpp")
  target_link_libraries(${target} PRIVATE ${ARGN} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE
    KWVD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KWVD_TEST_DATA_DIR="${dir}/tests/data"
    KWVD_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  kwvd_test_compile_flags(${target})
  # A lane program mostly waits on the window manager; its shards run side
  # by side, each on a display of its own.
  kwvd_shards_of(${target} shards)
  if(shards EQUAL 1)
    add_test(NAME ${target}
             COMMAND /usr/bin/env ${KWVD_TEST_ENV} GTEST_BRIEF=1
                     "${CMAKE_SOURCE_DIR}/tests/desktop/run-in-desktop" $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES TIMEOUT 900 LABELS desktop)
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${target}.${index}
             COMMAND /usr/bin/env ${KWVD_TEST_ENV} GTEST_BRIEF=1 GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index}
                     "${CMAKE_SOURCE_DIR}/tests/desktop/run-in-desktop" $<TARGET_FILE:${target}>)
    set_tests_properties(${target}.${index} PROPERTIES TIMEOUT 900 LABELS desktop COST 100)
  endforeach()
endfunction()

# kwvd_shards_of(<target> <out>): how many GoogleTest shards KWVD_TEST_SHARDS
# gives the program (entries <target>=<count>), 1 when it names none.
function(kwvd_shards_of target out)
  set(shards 1)
  foreach(entry IN LISTS KWVD_TEST_SHARDS)
    if(entry MATCHES "^${target}=([0-9]+)$")
      set(shards ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${shards} PARENT_SCOPE)
endfunction()

# Test programs are most of the build. Their own code is compiled for a
# quick build (KWVD_TEST_FLAGS, by default -Og with line tables only) where
# the product is optimised with full debug information: the product's
# libraries keep the flags they ship with, and a failed case still shows
# file and line.
function(kwvd_test_compile_flags target)
  if(KWVD_LIGHT_TEST_BUILD)
    list(JOIN KWVD_TEST_FLAGS "$<SEMICOLON>" flags)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:${flags}>)
  endif()
endfunction()

# kwvd_add_tests(<target> [DIR <folder>] LINK <libs>...): one GoogleTest program
# from <folder>/tests/*.cpp (default: this folder), registered with CTest as
# one test under the program's name that runs every case in one process (a
# process per case costs more than most cases themselves). A long program is
# split into the GoogleTest shards listed in KWVD_TEST_SHARDS, tests named
# <target>.<index>. One case: build/bin/<target> --gtest_filter=<Suite.Case>,
# or configure with KWVD_TEST_PER_CASE=ON to register each case on its own.
function(kwvd_add_tests target)
  if(NOT KWVD_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  kwvd_add_desktop_tests(${target}_desktop "${ARG_DIR}" ${ARG_LINK})
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE
    KWVD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KWVD_TEST_DATA_DIR="${ARG_DIR}/tests/data"
    KWVD_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  kwvd_test_compile_flags(${target})
  if(KWVD_TEST_PER_CASE)
    # Every test runs (and is listed) through env with the test environment:
    # a list-valued ENVIRONMENT property does not survive gtest_discover_tests.
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env ${KWVD_TEST_ENV})
    # A test is listed under its GoogleTest name: by default a
    # value-parameterised case also carries the printed parameter, which may
    # be long, may hold pointer bytes that differ from one listing to the next
    # and is no valid pattern for ctest -R.
    gtest_discover_tests(${target}
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300)
    return()
  endif()
  kwvd_shards_of(${target} shards)
  # GTEST_BRIEF: the output names the failed cases and their messages only,
  # so that --output-on-failure shows them whole.
  if(shards EQUAL 1)
    add_test(NAME ${target}
             COMMAND /usr/bin/env ${KWVD_TEST_ENV} GTEST_BRIEF=1 $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES TIMEOUT 900 LABELS gtest)
  else()
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      add_test(NAME ${target}.${index}
               COMMAND /usr/bin/env ${KWVD_TEST_ENV} GTEST_BRIEF=1 GTEST_TOTAL_SHARDS=${shards}
                       GTEST_SHARD_INDEX=${index} $<TARGET_FILE:${target}>)
      # Started first: a long program's shards must not be the run's tail.
      set_tests_properties(${target}.${index} PROPERTIES TIMEOUT 900 LABELS gtest COST 100)
    endforeach()
  endif()
endfunction()

# kwvd_add_fuzz_target(<target> SOURCES <files>... LINK <libs>... [SEEDS <folder>]
#                      [INPUT_SECONDS <n>])
# A reader of outside data driven by one LLVMFuzzerTestOneInput. With
# KWVD_FUZZ: a libFuzzer program. Otherwise (with the tests): a plain program
# of the same source and our replay main, run by CTest once per committed
# seed file (default folder: seeds/<target> beside the caller), so every seed
# stays a regression case and the target keeps compiling. INPUT_SECONDS: the
# replay fails a seed that takes longer, so a slow input stays found.
function(kwvd_add_fuzz_target target)
  cmake_parse_arguments(ARG "" "SEEDS;INPUT_SECONDS" "SOURCES;LINK" ${ARGN})
  if(NOT ARG_SEEDS)
    set(ARG_SEEDS "${CMAKE_CURRENT_SOURCE_DIR}/seeds/${target}")
  endif()
  if(KWVD_FUZZ)
    add_executable(${target} ${ARG_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  elseif(KWVD_BUILD_TESTS)
    # The replay main is compiled once for every target, and on its own: its
    # weak reference to the target's LLVMFuzzerInitialize must not meet the
    # definition in a unity batch.
    if(NOT TARGET kwvd_fuzz_replay_main)
      add_library(kwvd_fuzz_replay_main OBJECT "${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp")
      set_target_properties(kwvd_fuzz_replay_main PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
    endif()
    add_executable(${target} ${ARG_SOURCES} $<TARGET_OBJECTS:kwvd_fuzz_replay_main>)
    # A reader of bytes declares no Qt object: no moc step per target.
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  else()
    return()
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_LINK})
  if(KWVD_FUZZ)
    return()
  endif()
  file(GLOB seeds CONFIGURE_DEPENDS "${ARG_SEEDS}/*")
  if(NOT seeds)
    message(FATAL_ERROR "${target}: no seed files in ${ARG_SEEDS}")
  endif()
  # All seeds in one process, as libFuzzer replays them; the program names
  # each seed as it finishes it, so the last name in a failed run's output is
  # the one before the seed at fault.
  list(SORT seeds)
  set(bound)
  if(ARG_INPUT_SECONDS)
    set(bound "-timeout=${ARG_INPUT_SECONDS}")
  endif()
  add_test(NAME fuzz.${target}
           COMMAND /usr/bin/env ${KWVD_TEST_ENV} $<TARGET_FILE:${target}> ${bound} ${seeds})
  set_tests_properties(fuzz.${target} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# kwvd_hidden_by_default(<target>...): compiled with hidden visibility, for a
# library bound by name and every static part that goes into one.
function(kwvd_hidden_by_default)
  set_target_properties(${ARGN} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# kwvd_export_only(<target> <table>): a library that programs load by name
# exports its entry points and nothing else, so that no function of its own
# binds to a namesake in the program that loads it, nor the reverse. <table>
# is the library's version script beside its sources,
# "{ global: Entry1; Entry2; local: *; };", and the one list of its entry
# points: the link keeps exactly those, and the test exports.<target>
# compares the library's dynamic symbols with it, failing on any symbol
# beyond it and on any entry point it lacks.
function(kwvd_export_only target table)
  get_filename_component(table "${table}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  kwvd_hidden_by_default(${target})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${table}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${table}")
  if(KWVD_BUILD_TESTS)
    add_test(NAME exports.${target}
             COMMAND ${CMAKE_COMMAND} "-DLIBRARY=$<TARGET_FILE:${target}>" "-DTABLE=${table}" "-DNM=${CMAKE_NM}"
                     -P "${KWVD_CMAKE_DIR}/CheckExports.cmake")
    set_tests_properties(exports.${target} PROPERTIES LABELS exports TIMEOUT 60)
  endif()
endfunction()

# Unity builds: the sources of a target are compiled in batches, one
# translation unit each, which saves most of the cost of the headers they
# share. A source whose file-local names (anonymous namespaces, statics,
# macros) clash with another's of the same target is listed in
# KwvdUnitySkip.cmake and compiled on its own; a target listed in
# KWVD_UNITY_OFF_TARGETS is built without batches.
include("${CMAKE_CURRENT_LIST_DIR}/KwvdUnitySkip.cmake")
set(KWVD_UNITY_OFF_TARGETS
)

function(kwvd_folders_below dir out)
  set(all "${dir}")
  get_property(subs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subs)
    kwvd_folders_below("${sub}" below)
    list(APPEND all ${below})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Run once every folder is read: a source's properties belong to the folder
# that made its target, which may not be the source's own.
function(kwvd_apply_unity_exclusions)
  kwvd_folders_below("${CMAKE_SOURCE_DIR}" folders)
  set(files)
  foreach(file IN LISTS KWVD_UNITY_SKIP)
    list(APPEND files "${CMAKE_SOURCE_DIR}/${file}")
  endforeach()
  if(files)
    set_source_files_properties(${files} DIRECTORY ${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  foreach(target IN LISTS KWVD_UNITY_OFF_TARGETS)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()
if(CMAKE_UNITY_BUILD)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL kwvd_apply_unity_exclusions)
endif()

# kwvd_headers_of(<target> <library>...): the headers of libraries the
# target reaches only through what is opened by name at first use
# (LibrariesByName.h), without linking them: linked, every start would map
# and relocate them.
# The sanitizers' type checks need the library's type information at link
# time: those builds, which are never measured for their start, link it.
function(kwvd_headers_of target)
  foreach(library IN LISTS ARGN)
    if(KWVD_SANITIZE OR KWVD_FUZZ)
      target_link_libraries(${target} PRIVATE ${library})
    else()
      target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
  endforeach()
endfunction()

# kwvd_check_start_libraries(<test> <program> [FIRST_PAINT [ON <file>]] <name>...):
# a CTest test that fails when the program, as the dynamic linker starts it,
# loads a library whose file name begins with one of the names: what a
# program loads at its first use of a feature must not creep back into every
# start. FIRST_PAINT also runs it to its first paint, started on the file
# when one is given, and counts what it opened by name until then.
function(kwvd_check_start_libraries test program)
  if(NOT KWVD_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "FIRST_PAINT" "ON" "" ${ARGN})
  list(JOIN ARG_UNPARSED_ARGUMENTS "$<SEMICOLON>" names)
  set(first_paint OFF)
  if(ARG_FIRST_PAINT)
    set(first_paint ON)
  endif()
  add_test(NAME ${test}
           COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${program}>" "-DNOT_LOADED=${names}"
                   "-DFIRST_PAINT=${first_paint}" "-DARGUMENT=${ARG_ON}"
                   -P "${KWVD_CMAKE_DIR}/CheckStartLibraries.cmake")
  set_tests_properties(${test} PROPERTIES LABELS startup TIMEOUT 60)
endfunction()

# kwvd_system_libraries_first(<program>): Qt and the C and C++ runtimes
# first among the libraries the program needs. The dynamic linker looks each
# symbol up in that order, and almost every lookup at start (Qt's own, our
# widgets' tables of Qt functions) ends in one of them: with our libraries
# ahead of them, every lookup went through ours first.
# A sanitizer's runtime must come first of all: those builds keep the order.
function(kwvd_system_libraries_first target)
  if(KWVD_SANITIZE OR KWVD_FUZZ)
    return()
  endif()
  target_link_options(${target} PRIVATE
    "$<TARGET_LINKER_FILE:Qt6::Widgets>" "$<TARGET_LINKER_FILE:Qt6::Gui>" "$<TARGET_LINKER_FILE:Qt6::Core>"
    -lstdc++ -l:libm.so.6 -l:libc.so.6)
endfunction()

# mold links in a fraction of the time of the default linker; without it the
# compiler's default linker is used.
if(KWVD_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" KWVD_HAVE_MOLD)
  if(KWVD_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# kwvd_add_readme_example(<target> <README.md>): the first ```c block of a
# README, a complete C program, written to the build tree and built as
# <target>, so the example a README shows is the one the tests run.
function(kwvd_add_readme_example target readme)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${readme}")
  file(READ "${readme}" text)
  string(FIND "${text}" "```c\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${readme}: no ```c block")
  endif()
  math(EXPR start "${start} + 5")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "\n```" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${readme}: the ```c block does not end")
  endif()
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${text}" 0 ${end} code)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}.c")
  set(old "")
  if(EXISTS "${source}")
    file(READ "${source}" old)
  endif()
  if(NOT old STREQUAL code)
    file(WRITE "${source}" "${code}")
  endif()
  add_executable(${target} "${source}")
endfunction()

# kwvd_public_c_caller(<target>): a C program as a caller outside the system
# writes it: the public headers only, compiled as C with every warning an
# error, the library loaded by name.
function(kwvd_public_c_caller target)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  set_target_properties(${target} PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF UNITY_BUILD OFF AUTOMOC OFF)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()
