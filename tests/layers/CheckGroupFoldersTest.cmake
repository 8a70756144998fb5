# cmake -DKWVD_CMAKE=<cmake/Kwvd.cmake> -DWORK=<scratch folder> -DGENERATOR=<generator> -P CheckGroupFoldersTest.cmake
#
# A library group takes members from its own folder only: a small project
# whose platform group holds a member of shared/ must fail to configure and
# name the member; the same group with members of platform/ only configures.

set(failures)

# configure_case(<name> PASS|FAIL <expected output or ""> <member folder>...):
# a group kwvd_platform_test FOLDER platform whose members are one library
# in each folder given.
function(configure_case name expect expected_text)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(members)
  set(folders)
  foreach(folder IN LISTS ARGN)
    string(REPLACE "/" "_" member "${folder}")
    list(APPEND members "kwvd_${member}")
    file(WRITE "${root}/${folder}/CMakeLists.txt" "kwvd_add_library(kwvd_${member} SHARED)\n")
    file(WRITE "${root}/${folder}/${member}.cpp" "int ${member}() { return 0; }\n")
    string(APPEND folders "add_subdirectory(${folder})\n")
  endforeach()
  list(JOIN members " " members)
  file(WRITE "${root}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(GroupFolders LANGUAGES CXX)\n"
    "include(\"${KWVD_CMAKE}\")\n"
    "kwvd_library_group(kwvd_platform_test FOLDER platform MEMBERS ${members})\n"
    "${folders}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${root}" -B "${root}/build"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(problem)
  if(expect STREQUAL "PASS" AND NOT rc EQUAL 0)
    set(problem "failed but should configure")
  elseif(expect STREQUAL "FAIL" AND rc EQUAL 0)
    set(problem "configured but should fail")
  endif()
  if(NOT problem AND expected_text)
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
    string(FIND "${flat}" "${expected_text}" at)
    if(at EQUAL -1)
      set(problem "does not say '${expected_text}'")
    endif()
  endif()
  if(problem)
    set(failures "${failures}\n${name}: ${problem}; its output:\n${out}" PARENT_SCOPE)
  endif()
endfunction()

configure_case(platform_members PASS "" platform/framework platform/ui/qt)
configure_case(shared_member FAIL "kwvd_shared_controls (shared/controls) may not join kwvd_platform_test"
  platform/framework shared/controls)
configure_case(program_member FAIL "kwvd_faxclient_uniquename (faxclient/uniquename) may not join kwvd_platform_test"
  faxclient/uniquename platform/app)
# A folder whose name only begins like the group's is not one of its folders.
configure_case(lookalike_folder FAIL "kwvd_platformx_app (platformx/app) may not join kwvd_platform_test"
  platformx/app)

if(failures)
  message(FATAL_ERROR "The library groups' folder check went wrong:${failures}")
endif()
