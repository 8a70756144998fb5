// The client's fax directory: made on first use from DARVEL.DAT in the data
// folder, its file opened, and written back at exit behind the sender names
// the fax addressing library keeps in the same file.

#include "faxclient/FaxClientClasses.h"
#include "faxclient/QorClientApp.h"
#include "shared/faxdirectory/QorDir.h"
#include "shared/faxdirectory/SettingsArchive.h"

#include "faxclient/tests/ConversationFixture.h"

#include "tests/support/ArchiveBytes.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

const char kHostDirectory[] = "AS400 DIRECTORY";

Bytes Texts8(const std::vector<QByteArray>& texts)
{
    Bytes bytes = Word(static_cast<long long>(texts.size()));
    for (const QByteArray& text : texts)
        bytes = bytes + Text8(text.constData());
    return bytes;
}

// Sender names, then the directory's part: current path and recent files.
Bytes SettingsArchive(const std::vector<QByteArray>& senders, const QByteArray& currentPath,
                      const std::vector<QByteArray>& recent)
{
    return Texts8(senders) + Text8(currentPath.constData()) + Texts8(recent);
}

// A directory file of entries of four texts each.
Bytes DirectoryFile(const std::vector<std::array<const char*, 4>>& entries)
{
    Bytes bytes = Word(static_cast<long long>(entries.size()));
    bool first = true;
    for (const auto& entry : entries) {
        bytes = bytes + (first ? Hex("FF FF 01 00 09 00") + Ascii("CDirEntry") : Hex("01 80"));
        first = false;
        for (const char* text : entry)
            bytes = bytes + Text8(text);
    }
    return bytes;
}

class ClientDirectoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        RegisterFaxClientClasses();
        m_app.SetFrame(&m_frame);
        ConversationSettings settings;
        settings.dataFilePath = m_folder.path();
        settings.validFaxChars = QStringLiteral("0123456789 -");
        m_app.CopySettings(settings);
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    QByteArray Local(const QString& name) const { return Path(name).toLocal8Bit(); }

    void Write(const QString& name, const Bytes& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToByteArray(bytes));
    }
    Bytes Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? ToBytes(file.readAll()) : Bytes{};
    }

    QTemporaryDir m_folder;
    RecordingFrame m_frame;
    ScopedPromptAnswers m_prompts;
    CQorClientApp m_app;
};

TEST_F(ClientDirectoryTest, FirstUseOpensTheFileDarvelDatNamesWithTheClientsSettings)
{
    Write(QStringLiteral("sales.dir"), DirectoryFile({{"ACME", "Acme Ltd", "0123 456", "Sales"}}));
    Write(QStringLiteral("DARVEL.DAT"),
          SettingsArchive({"ALICE", "BOB"}, Local("sales.dir"), {Local("sales.dir"), kHostDirectory}));
    EXPECT_FALSE(m_app.HasDirectory());

    CQorDir& directory = m_app.GetDirectory();

    EXPECT_EQ(&m_app.GetDirectory(), &directory) << "made once";
    EXPECT_EQ(directory.Variant(), DirVariant::Client);
    EXPECT_EQ(directory.CurrentPath(), Path("sales.dir"));
    EXPECT_EQ(directory.RecentFiles(), (std::vector<QString>{Path("sales.dir"), kHostDirectory}));
    EXPECT_EQ(directory.ValidFaxChars(), "0123456789 -");
    EXPECT_EQ(directory.HostFolder(), m_frame.SharedFolder());
    EXPECT_EQ(QDir(directory.DataFolder()), QDir(m_folder.path()));
    ASSERT_EQ(directory.EntryCount(), 1u);
    EXPECT_TRUE(directory.FindEntry("ACME"));
    EXPECT_TRUE(m_prompts->Recorded().empty());
}

struct SettingsFileRow
{
    const char* name;
    const char* fileName; // the settings archive as it lies in the folder; null: none
    const char* opened;   // the directory file opened
};

void PrintTo(const SettingsFileRow& row, std::ostream* os)
{
    *os << row.name;
}

const SettingsFileRow kSettingsFiles[] = {
    {"missing_gives_the_default_file", nullptr, "default.dir"},
    {"upper_case", "DARVEL.DAT", "kept.dir"},
    {"as_the_library_spells_it", "Darvel.dat", "kept.dir"},
};

class ClientDirectorySettingsFile : public ClientDirectoryTest, public ::testing::WithParamInterface<SettingsFileRow>
{};

TEST_P(ClientDirectorySettingsFile, IsFoundWithoutRegardToCaseAndMayBeMissing)
{
    const SettingsFileRow& row = GetParam();
    if (row.fileName)
        Write(QString::fromLatin1(row.fileName), SettingsArchive({}, Local("kept.dir"), {}));

    CQorDir& directory = m_app.GetDirectory();

    EXPECT_EQ(directory.CurrentPath(), Path(QString::fromLatin1(row.opened)));
    EXPECT_TRUE(QFile::exists(Path(QString::fromLatin1(row.opened)))) << "a missing directory file is made empty";
    EXPECT_EQ(directory.EntryCount(), 0u);
    EXPECT_TRUE(m_prompts->Recorded().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ClientDirectorySettingsFile, ::testing::ValuesIn(kSettingsFiles), NamedByRow);

TEST_F(ClientDirectoryTest, SavingKeepsTheSenderNamesAndWritesTheDirectoryFile)
{
    Write(QStringLiteral("DARVEL.DAT"),
          SettingsArchive({"ALICE", "BOB"}, Local("sales.dir"), {Local("sales.dir"), kHostDirectory}));
    CQorDir& directory = m_app.GetDirectory();
    directory.AddEntry("ACME", "Acme Ltd", "0123 456", "Sales");

    m_app.SaveFaxDirectory();

    EXPECT_FALSE(m_app.HasDirectory());
    EXPECT_EQ(Read(QStringLiteral("DARVEL.DAT")),
              SettingsArchive({"ALICE", "BOB"}, Local("sales.dir"), {Local("sales.dir"), kHostDirectory}));
    EXPECT_EQ(Read(QStringLiteral("sales.dir")), DirectoryFile({{"ACME", "Acme Ltd", "0123 456", "Sales"}}));
    EXPECT_TRUE(m_prompts->Recorded().empty());
}

TEST_F(ClientDirectoryTest, SendersTheAddressingLibraryStoresMeanwhileAreKept)
{
    // The library stores a sender while the client runs; each program's
    // store reads the names again just before it writes.
    const auto storeSender = [this](const char* sender) {
        CQorDir library(DirVariant::Library);
        faxdir::StoreSettingsArchive(Path("Darvel.dat"), library, sender);
    };
    storeSender("ALICE");
    m_app.GetDirectory();
    storeSender("BOB");

    m_app.SaveFaxDirectory();

    const QStringList names = QDir(m_folder.path()).entryList({QStringLiteral("*.dat")}, QDir::Files);
    EXPECT_EQ(names, QStringList{"Darvel.dat"}) << "one file, as the program that made it spelt it";
    const auto read = [this](std::vector<std::string>& senders) {
        CQorDir reader(DirVariant::Library);
        EXPECT_TRUE(faxdir::LoadSettingsArchive(Path("Darvel.dat"), senders, reader));
        return reader.CurrentPath();
    };
    std::vector<std::string> senders;
    EXPECT_EQ(read(senders), Path("default.dir")) << "the client's part";
    EXPECT_EQ(senders, (std::vector<std::string>{"BOB", "ALICE"}));

    storeSender("CAROL");
    senders.clear();
    read(senders);
    EXPECT_EQ(senders, (std::vector<std::string>{"CAROL", "BOB", "ALICE"}));
}

TEST_F(ClientDirectoryTest, SavingWithoutASettingsFileMakesOneWithNoSenders)
{
    m_app.GetDirectory();

    m_app.SaveFaxDirectory();

    // No sender names, then the directory's part from its current path.
    const Bytes head = Word(0) + Text8(Local("default.dir").constData());
    const Bytes written = Read(QStringLiteral("DARVEL.DAT"));
    ASSERT_GE(written.size(), head.size());
    EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_TRUE(QFile::exists(Path("default.dir")));
}

TEST_F(ClientDirectoryTest, ExitWithoutTheDirectoryEverUsedWritesNothing)
{
    const Bytes before = SettingsArchive({"ALICE"}, Local("sales.dir"), {});
    Write(QStringLiteral("DARVEL.DAT"), before);

    m_app.SaveFaxDirectory();

    EXPECT_EQ(Read(QStringLiteral("DARVEL.DAT")), before);
    EXPECT_FALSE(QFile::exists(Path("sales.dir")));
    EXPECT_FALSE(QFile::exists(Path("default.dir")));
}

TEST_F(ClientDirectoryTest, AnUnreadableSettingsFileIsReportedAndTheDirectoryStillOpens)
{
    // Two sender names announced, the second cut short.
    Write(QStringLiteral("DARVEL.DAT"), Word(2) + Text8("ALICE") + Hex("05") + Ascii("BO"));

    CQorDir& directory = m_app.GetDirectory();

    ASSERT_EQ(m_prompts->Recorded().size(), 1u);
    EXPECT_EQ(m_prompts->Recorded()[0].Icon(), MB_ICONEXCLAMATION);
    // One box names the file and where it was kept; the next save of the
    // directory's settings neither tells again nor writes over it.
    const QString archive = Path("DARVEL.DAT");
    EXPECT_EQ(m_prompts->Recorded()[0].text,
              QStringLiteral("The settings file %1 could not be read. It was kept as %1.damaged.").arg(archive));
    EXPECT_EQ(directory.CurrentPath(), Path("default.dir"));
    EXPECT_TRUE(QFile::exists(Path("default.dir")));
}

TEST_F(ClientDirectoryTest, ShowDirectoryHandsTheLoadedDirectoryToTheDialog)
{
    Write(QStringLiteral("sales.dir"), DirectoryFile({{"ACME", "Acme Ltd", "0123 456", "Sales"}}));
    Write(QStringLiteral("DARVEL.DAT"), SettingsArchive({}, Local("sales.dir"), {}));
    std::vector<const CQorDir*> shown;
    size_t entriesShown = 0;
    m_app.SetDirectoryDialog([&](CQorDir& directory) {
        shown.push_back(&directory);
        entriesShown = directory.EntryCount();
        return false;
    });

    m_app.ShowDirectory();
    m_app.ShowDirectory();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], &m_app.GetDirectory());
    EXPECT_EQ(shown[1], shown[0]) << "one directory for the run";
    EXPECT_EQ(entriesShown, 1u);
}

} // namespace
