// The table of libraries opened by name, and the loader taking a name from a
// folder only when the table lists it.

#include "platform/framework/LibraryHandle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

TEST(LibrariesByName, EachEntryIsFoundByItsFileAndItsId)
{
    for (const kwvd::LibraryByName& library : kwvd::kLibrariesByName) {
        SCOPED_TRACE(std::string(library.file));
        EXPECT_EQ(&kwvd::Library(library.id), &library);
        EXPECT_EQ(kwvd::FindLibraryByName(library.file), &library);
        EXPECT_FALSE(library.debianPackage.empty());
    }
    EXPECT_EQ(kwvd::FindLibraryByName("libcurl.so"), nullptr);
    EXPECT_EQ(kwvd::FindLibraryByName(""), nullptr);
}

// Both files lie in the folder and neither is a library: the listed name
// reaches the dynamic linker, which refuses the file; the other is not
// looked for at all.
TEST(LibrariesByName, AFolderIsSearchedOnlyForListedNames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"libCWBSY.so", "libCWBXX.so"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<std::string> folders{folder.path().toStdString()};

    std::string listed;
    EXPECT_FALSE(kwvd::LibraryHandle::OpenInFolders("libCWBSY.so", folders, &listed).IsOpen());
    EXPECT_NE(listed.find(folder.path().toStdString() + "/libCWBSY.so"), std::string::npos) << listed;

    std::string unlisted;
    EXPECT_FALSE(kwvd::LibraryHandle::OpenInFolders("libCWBXX.so", folders, &unlisted).IsOpen());
    EXPECT_EQ(unlisted, "libCWBXX.so is not a library this program opens");
}
