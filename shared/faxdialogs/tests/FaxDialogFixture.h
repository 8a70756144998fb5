#pragma once
// What the tests of the fax dialogs share: a folder of their own for
// directory files and the host's ADIRFAX, scripted prompts, a directory of
// either program over a file of that folder, and a dialog shown and active
// so that keys and clicks reach it.

#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct TestEntry
{
    std::string code;
    std::string company;
    std::string faxNumber;
    std::string attention;
};

// One 139-byte ADIRFAX record: 20 bytes not read, then the four fields
// padded with blanks to 19, 50, 20 and 30.
inline std::string HostRecord(const TestEntry& entry)
{
    std::string record(20, '#');
    for (const auto& [text, width] : {std::pair{&entry.code, 19}, std::pair{&entry.company, 50},
                                      std::pair{&entry.faxNumber, 20}, std::pair{&entry.attention, 30}})
        record += text->substr(0, width) + std::string(width - std::min<size_t>(text->size(), width), ' ');
    return record;
}

class FaxDialogTest : public ::testing::Test
{
protected:
    FaxDialogTest() { faxdir::RegisterDirectoryClasses(); }

    QString Path(const QString& name) const { return m_folder.path() + u'/' + name; }

    // A directory of the program over the file (created when missing) with
    // the entries added; the valid fax characters are digits, blank and
    // hyphen.
    std::unique_ptr<CQorDir> OpenDirectory(DirVariant variant, const QString& path,
                                           const std::vector<TestEntry>& entries = {})
    {
        auto dir = std::make_unique<CQorDir>(variant);
        dir->SetDataFolder(m_folder.path() + u'/');
        dir->SetHostFolder(m_folder.path() + u'/');
        dir->SetValidFaxChars("0123456789 -");
        dir->SetCurrentPath(path);
        EXPECT_TRUE(dir->LoadDirectory()) << path.toStdString();
        for (const TestEntry& entry : entries)
            dir->AddEntry(entry.code, entry.company, entry.faxNumber, entry.attention);
        return dir;
    }

    // ADIRFAX in the test's folder, the records in file order.
    void WriteHostDirectory(const std::vector<TestEntry>& records)
    {
        std::string bytes;
        for (const TestEntry& record : records)
            bytes += HostRecord(record);
        WriteHostBytes(bytes);
    }
    void WriteHostBytes(const std::string& bytes)
    {
        QFile file(Path(QStringLiteral("ADIRFAX")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }

    static void ShowActive(QWidget& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    QTemporaryDir m_folder;
    ScopedPromptAnswers m_prompts;
};
