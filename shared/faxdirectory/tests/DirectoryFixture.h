#pragma once
// A folder of the test's own for directory files, the directory's classes
// and texts registered, and the prompts the user would have read.

#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"

#include "tests/support/ArchiveBytes.h"
#include "tests/support/ScopedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Prints a variant by name, so parameterised names stay short.
inline void PrintTo(DirVariant variant, std::ostream* out)
{
    *out << (variant == DirVariant::Library ? "Library" : "Client");
}

// The codes of the entries, head first.
inline std::vector<std::string> Codes(CQorDir& dir)
{
    std::vector<std::string> codes;
    for (DirPosition position = dir.GetFirstEntryPosition(); position;)
        codes.push_back(dir.GetNextEntry(position));
    return codes;
}

class DirectoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        faxdir::RegisterDirectoryClasses();
        ASSERT_TRUE(m_folder.isValid());
    }

    QString Path(const QString& name) const { return m_folder.path() + u'/' + name; }

    static void WriteFile(const QString& path, const Bytes& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(ToByteArray(bytes)), static_cast<qint64>(bytes.size()));
    }

    static Bytes ReadFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return ToBytes(file.readAll());
    }

    QTemporaryDir m_folder;
    ScopedPromptAnswers m_prompts;
};

// One entry of a directory file after the first: the class reference, then
// the four texts.
inline Bytes LaterEntry(const char* code, const char* company, const char* fax, const char* attention)
{
    return Hex("01 80") + Text8(code) + Text8(company) + Text8(fax) + Text8(attention);
}

// The first entry: the class written out, then the four texts.
inline Bytes FirstEntry(const char* code, const char* company, const char* fax, const char* attention)
{
    return Hex("FF FF") + Word(1) + Word(9) + Ascii("CDirEntry") + Text8(code) + Text8(company) + Text8(fax)
           + Text8(attention);
}
