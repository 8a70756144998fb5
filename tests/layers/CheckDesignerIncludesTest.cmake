# cmake -DSCRIPT=<CheckDesignerIncludes.cmake> -DWORK=<scratch folder> -P CheckDesignerIncludesTest.cmake
#
# Runs the designer-include check over small trees written here, one per
# case, with the project's allow-list: a tree with a planted include must
# fail and name the file and the header, a tree within the list must pass.

set(failures)

# check_case(<name> PASS|FAIL <expected output or "">  <path> <line> [<path> <line>...])
function(check_case name expect expected_text)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path line)
    file(APPEND "${root}/${path}" "${line}\n")
  endwhile()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${root}" -P "${SCRIPT}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(problem)
  if(expect STREQUAL "PASS" AND NOT rc EQUAL 0)
    set(problem "failed but should pass")
  elseif(expect STREQUAL "FAIL" AND rc EQUAL 0)
    set(problem "passed but should fail")
  endif()
  if(NOT problem AND expected_text)
    string(FIND "${out}" "${expected_text}" at)
    if(at EQUAL -1)
      set(problem "does not say '${expected_text}'")
    endif()
  endif()
  if(problem)
    set(failures "${failures}\n${name}: ${problem}; its output:\n${out}" PARENT_SCOPE)
  endif()
endfunction()

check_case(clean PASS ""
  platform/ui/Prompt.cpp "#include \"platform/ui/PromptService.h\""
  platform/app/Notes.cpp "// #include \"designer/shell/MainFrame.h\" (a comment, not an include)"
  hostaccess/export/Dialog.cpp "#include \"designer/controls/ACEdit.h\""
  hostaccess/import/Dialog.cpp "#include \"designer/controls/CCSIDComboBox.h\""
  hostaccess/tests/designer/Side.cpp "#include \"designer/shell/host/ServerAccess.h\""
  designer/controls/Combo.cpp "#include \"designer/controls/ACListWnd.h\""
  designer/views/View.cpp "#include \"designer/document/DesignerDoc.h\"")

check_case(planted_in_platform FAIL "platform/app/Planted.cpp: designer/document/DesignerDoc.h"
  platform/app/Planted.cpp "#include \"platform/app/CmdTarget.h\""
  platform/app/Planted.cpp "#include \"designer/document/DesignerDoc.h\"")

check_case(model_from_controls FAIL "designer/controls/ComboBoxClr.cpp: designer/preferences/ColourRef.h"
  designer/controls/ComboBoxClr.cpp "#include \"designer/preferences/ColourRef.h\"")

check_case(model_from_hostaccess FAIL "hostaccess/import/Reader.cpp: designer/preferences/Preferences.h"
  hostaccess/import/Reader.cpp "#include \"designer/preferences/Preferences.h\"")

check_case(unlisted_control_from_hostaccess FAIL "hostaccess/export/Box.cpp: designer/controls/XTaskDialog.h"
  hostaccess/export/Box.cpp "#include \"designer/controls/XTaskDialog.h\"")

check_case(shell_outside_the_designer_side FAIL "hostaccess/Wrapper.cpp: designer/shell/host/ServerAccess.h"
  hostaccess/Wrapper.cpp "#include \"designer/shell/host/ServerAccess.h\"")

check_case(host_control_from_fax_client FAIL "faxclient/MainFrame.cpp: designer/controls/ACEdit.h"
  faxclient/MainFrame.cpp "#include \"designer/controls/ACEdit.h\"")

check_case(angle_brackets_and_spaces FAIL "installer/Setup.h: designer/shell/MainFrame.h"
  installer/Setup.h "  #  include <designer/shell/MainFrame.h>")

check_case(relative_path FAIL "faxsend/Send.cpp: designer/document/DesignerDoc.h"
  faxsend/Send.cpp "#include \"../designer/document/DesignerDoc.h\"")

check_case(fuzz_and_test_sources FAIL "platform/registry/fuzz/WriteFuzz.cpp: designer/preferences/Preferences.h"
  platform/registry/fuzz/WriteFuzz.cpp "#include \"designer/preferences/Preferences.h\"")

if(failures)
  message(FATAL_ERROR "The designer-include check went wrong:${failures}")
endif()
