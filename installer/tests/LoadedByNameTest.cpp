#include "installer/InstallerVariableBlock.h"
#include "installer/UniqueDqName.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* const kExports[] = {"GetPDriverDirectory", "AddPDriver",     "AddPDriver2",  "DeletePDriver2",
                                "AddPMonitor",         "DeletePMonitor", "GetAS400Info", "GetPrimarySystemName",
                                "CheckLibrary",        "SplitPath",      "GetOSVersion", "DeletePDriver3",
                                "GetSpecialFolder"};

} // namespace

TEST(KelpinLoadedByName, ExportsItsEntryPointsAsPlainFunctionsOfTheBlock)
{
    void* kelpin = ::dlopen(KELPIN_BUILT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kelpin, nullptr) << ::dlerror();
    for (const char* name : kExports)
        EXPECT_NE(::dlsym(kelpin, name), nullptr) << name;
    EXPECT_EQ(::dlsym(kelpin, "_ZN4kwvd9installer20SetInstallerVariableEP22InstallerVariableBlockSt17basic_string_"
                              "viewIcSt11char_traitsIcEES5_"),
              nullptr);

    char names[4 * 16] = {};
    char values[4 * 32] = {};
    std::strcpy(names, "%SPLIT_PATH%");
    std::strcpy(values, "D:\\Data");
    InstallerVariableBlock block{};
    block.capacity = 4;
    block.nameSlotWidth = 16;
    block.valueSlotWidth = 32;
    block.count = 1;
    block.names = names;
    block.values = values;
    const auto split = reinterpret_cast<KelpinExport>(::dlsym(kelpin, "SplitPath"));
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split(&block), 0);
    EXPECT_EQ(block.count, 2u);
    EXPECT_STREQ(values, "\\Data");
    EXPECT_STREQ(names + 16, "%SPLIT_DRIVE%");
    EXPECT_STREQ(values + 32, "D:");
    ::dlclose(kelpin);
}

TEST(KelpinUniqueNameTexts, EachOutcomeHasTheLibrarysOwnText)
{
    const std::string path = "\\\\SYS\\QDLS\\FAX\\REGPCUSR.LOG";
    const std::pair<UniqueNameStatus, std::string> cases[] = {
        {UniqueNameStatus::Ok, ""},
        {UniqueNameStatus::NoComputerName, "GetUniqueDQName:- Failed to get computer name"},
        {UniqueNameStatus::OpenFailed, "GetUniqueDQName:- Failed to open unique file name: " + path},
        {UniqueNameStatus::ReadFailed, "GetUniqueDQName:- Failed to read file: " + path},
        {UniqueNameStatus::NoComma, "GetUniqueDQName:- Unique file name generation error 1, Please call Qorvane "
                                    "Communications Immediately ("
                                        + path + ", record \"PC1,AB\")"},
        {UniqueNameStatus::DamagedRecord, "GetUniqueDQName:- A record of the unique file names is damaged, Please "
                                          "call Qorvane Communications Immediately ("
                                              + path + ", record \"PC1,AB\")"},
        {UniqueNameStatus::LettersExhausted,
         "GetUniqueDQName:- Unique file name generation error 2, Please call Qorvane Communications Immediately"},
        {UniqueNameStatus::CloseFailed, "Failed to close File of Unique names"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(kwvd::installer::UniqueNameError(status, path, "PC1,AB"), text) << static_cast<int>(status);
}
