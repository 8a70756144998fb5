# cmake -DSCRIPT=<CheckLayerIncludes.cmake> -DWORK=<scratch folder> -P CheckLayerIncludesTest.cmake
#
# Runs the layer check over small trees written here, one per case, with the
# project's allow-list: a tree with a planted include must fail and name the
# file and the header, and nothing else; a tree within the rules must pass.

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
  if(NOT problem AND out MATCHES ": platform/")
    set(problem "names an include of the platform, which every folder may include")
  endif()
  if(problem)
    set(failures "${failures}\n${name}: ${problem}; its output:\n${out}" PARENT_SCOPE)
  endif()
endfunction()

check_case(clean PASS ""
  platform/ui/Prompt.cpp "#include \"platform/ui/PromptService.h\""
  platform/imaging/Filters.cpp "#include \"filters/common/FilterRecords.h\""
  platform/app/Notes.cpp "// #include \"designer/shell/MainFrame.h\" (a comment, not an include)"
  shared/controls/Combo.cpp "#include \"shared/controls/ACListWnd.h\""
  shared/faxdialogs/DirControlDlg.cpp "#include \"shared/faxdirectory/QorDir.h\""
  shared/faxdialogs/DirControlDlg.cpp "#include \"platform/app/DialogControls.h\""
  hostaccess/export/Dialog.cpp "#include \"shared/controls/ACEdit.h\""
  hostaccess/import/Dialog.cpp "#include \"shared/controls/CCSIDComboBox.h\""
  hostaccess/tests/designer/Side.cpp "#include \"designer/shell/host/ServerAccess.h\""
  faxclient/ui/AdvancedDirDlg.h "#include \"shared/faxdialogs/DirControlDlg.h\""
  faxclient/UniqueDqName.cpp "#include \"shared/uniquename/UniqueName.h\""
  faxsend/FaxAddressDlg.h "#include \"shared/faxdirectory/QorDir.h\""
  installer/UniqueDqName.h "#include \"shared/uniquename/UniqueName.h\""
  filters/png/Writer.cpp "#include \"filters/common/FilterRecords.h\""
  designer/views/View.cpp "#include \"designer/document/DesignerDoc.h\""
  designer/views/View.cpp "#include \"shared/controls/SelectiveEdit.h\""
  designer/shell/host/ServerAccess.cpp "#include \"hostaccess/api/EntryPoints.h\"")

# One row per rule broken: the case's name, the line the check must print,
# then the planted file and its include.
set(planted
  designer_from_platform "platform/app/Planted.cpp: designer/document/DesignerDoc.h"
    platform/app/Planted.cpp "#include \"designer/document/DesignerDoc.h\""
  shared_from_platform "platform/ui/Prompt.cpp: shared/controls/XTaskDialog.h"
    platform/ui/Prompt.cpp "#include \"shared/controls/XTaskDialog.h\""
  program_from_platform "platform/registry/Store.cpp: faxclient/ClientSettings.h"
    platform/registry/Store.cpp "#include \"faxclient/ClientSettings.h\""
  designer_from_shared "shared/controls/ComboBoxClr.cpp: designer/preferences/ColourRef.h"
    shared/controls/ComboBoxClr.cpp "#include \"designer/preferences/ColourRef.h\""
  addressing_library_from_shared "shared/faxdialogs/DirControlDlg.cpp: faxsend/FaxRegistry.h"
    shared/faxdialogs/DirControlDlg.cpp "#include \"faxsend/FaxRegistry.h\""
  client_from_shared "shared/uniquename/UniqueName.cpp: faxclient/ClientSettings.h"
    shared/uniquename/UniqueName.cpp "#include \"faxclient/ClientSettings.h\""
  installer_from_shared "shared/faxdirectory/QorDir.cpp: installer/Kelpin.h"
    shared/faxdirectory/QorDir.cpp "#include \"installer/Kelpin.h\""
  host_library_from_shared "shared/controls/CCSIDComboBox.cpp: hostaccess/api/EntryPoints.h"
    shared/controls/CCSIDComboBox.cpp "#include \"hostaccess/api/EntryPoints.h\""
  model_from_hostaccess "hostaccess/import/Reader.cpp: designer/preferences/Preferences.h"
    hostaccess/import/Reader.cpp "#include \"designer/preferences/Preferences.h\""
  shell_outside_the_designer_side "hostaccess/Wrapper.cpp: designer/shell/host/ServerAccess.h"
    hostaccess/Wrapper.cpp "#include \"designer/shell/host/ServerAccess.h\""
  designer_from_fax_client "faxclient/MainFrame.cpp: designer/controls/ACEdit.h"
    faxclient/MainFrame.cpp "#include \"designer/controls/ACEdit.h\""
  addressing_library_from_fax_client "faxclient/ui/AdvancedDirDlg.h: faxsend/ui/DirControlDlg.h"
    faxclient/ui/AdvancedDirDlg.h "#include \"faxsend/ui/DirControlDlg.h\""
  client_from_addressing_library "faxsend/FaxAddressDlg.cpp: faxclient/QueueDoc.h"
    faxsend/FaxAddressDlg.cpp "#include \"faxclient/QueueDoc.h\""
  client_from_installer "installer/UniqueDqName.h: faxclient/uniquename/UniqueName.h"
    installer/UniqueDqName.h "#include \"faxclient/uniquename/UniqueName.h\""
  host_library_from_installer "installer/Setup.cpp: hostaccess/api/EntryPoints.h"
    installer/Setup.cpp "#include \"hostaccess/api/EntryPoints.h\""
  shared_from_filter "filters/qdx/Writer.cpp: shared/controls/PictureEx.h"
    filters/qdx/Writer.cpp "#include \"shared/controls/PictureEx.h\""
  fax_client_from_designer "designer/shell/MainFrame.cpp: faxclient/ui/ClientDialogSupport.h"
    designer/shell/MainFrame.cpp "#include \"faxclient/ui/ClientDialogSupport.h\""
  angle_brackets_and_spaces "installer/Setup.h: designer/shell/MainFrame.h"
    installer/Setup.h "  #  include <designer/shell/MainFrame.h>"
  relative_path "faxsend/Send.cpp: designer/document/DesignerDoc.h"
    faxsend/Send.cpp "#include \"../designer/document/DesignerDoc.h\""
  relative_path_into_shared "platform/app/Builder.cpp: shared/faxdialogs/StepButton.h"
    platform/app/Builder.cpp "#include \"../../shared/faxdialogs/StepButton.h\""
  fuzz_and_test_sources "platform/registry/fuzz/WriteFuzz.cpp: designer/preferences/Preferences.h"
    platform/registry/fuzz/WriteFuzz.cpp "#include \"designer/preferences/Preferences.h\""
  test_of_shared_code "shared/faxdirectory/tests/QorDirTest.cpp: faxsend/tests/FaxAddressTestFixture.h"
    shared/faxdirectory/tests/QorDirTest.cpp "#include \"faxsend/tests/FaxAddressTestFixture.h\"")
while(planted)
  list(POP_FRONT planted name expected path line)
  # Beside an include the rules allow, so the check must single the planted
  # one out.
  check_case(${name} FAIL "${expected}"
    ${path} "#include \"platform/framework/Types.h\""
    ${path} "${line}")
endwhile()

if(failures)
  message(FATAL_ERROR "The layer check went wrong:${failures}")
endif()
