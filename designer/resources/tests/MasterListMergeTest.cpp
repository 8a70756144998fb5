// Two designer processes share each master list through one file: what one
// adds, changes or deletes while the other runs survives the other's save.

#include "tests/support/FontTestEnvironment.h"
#include "tests/support/MasterListOps.h"

#include "designer/output/OutputClasses.h"
#include "designer/preferences/PreferenceStrings.h"
#include "designer/resources/MasterListMerge.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>

namespace {

struct MergeCase
{
    const char* name;
    MasterKind kind;
    QStringList before; // the file as both processes find it
    char otherOp;       // what the other process does meanwhile
    const char* otherName;
    char ourOp; // what this one does
    const char* ourName;
    QStringList after;   // the file once this one has saved
    const char* changed; // an entry that must read back changed, or null
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A designer's data folder with every master list's classes and texts.
class MasterListFixture : public FontTestEnvironment
{
protected:
    void SetUp() override
    {
        FontTestEnvironment::SetUp();
        RegisterOutputClasses();
        RegisterOutputStrings();
        m_preferences.MasterOutputDeviceFileV2.clear();
    }

    // Another designer process changes the list in the file; it must
    // report nothing.
    void OtherProcess(MasterKind kind, char op, const QString& name)
    {
        QProcess peer;
        peer.start(QStringLiteral(KWVD_MASTER_LIST_PEER),
                   {m_dir.path(), QString::fromLatin1(MasterKindName(kind)), QString(QChar::fromLatin1(op)), name});
        ASSERT_TRUE(peer.waitForFinished(30000)) << "the other process did not end";
        EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    }
};

class MasterListMerge : public MasterListFixture, public ::testing::WithParamInterface<MergeCase>
{};

// A damaged master font file is told of once a session: the designer that
// meets it sets it aside under what it read, so a window started meanwhile
// (another process) meets no damage, and the fonts read stay for both.
TEST_F(MasterListFixture, ADamagedFontFileIsToldOfOnceASession)
{
    {
        const auto setUp = StartMasterManager(MasterKind::Fonts);
        ASSERT_TRUE(ApplyMasterOp(MasterKind::Fonts, 'a', QStringLiteral("Courier")));
        ASSERT_TRUE(ApplyMasterOp(MasterKind::Fonts, 'a', QStringLiteral("Arial")));
    }
    const QString path = m_dir.filePath(QStringLiteral("WvdFontsV2.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    const qsizetype arial = whole.indexOf(QByteArray("A\0r\0i\0a\0l", 9));
    ASSERT_GT(arial, 0);
    ASSERT_TRUE(file.resize(arial + 2));
    file.close();
    FreshPrompts();

    {
        const auto first = StartMasterManager(MasterKind::Fonts);
        EXPECT_EQ(MasterNames(MasterKind::Fonts), QStringList{QStringLiteral("Courier")});
        ASSERT_EQ(Shown().size(), 1);
        EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Error reading master font file: ")))
            << Shown()[0].toStdString();
        OtherProcess(MasterKind::Fonts, 'a', QStringLiteral("Gothic"));
    }
    const auto reread = StartMasterManager(MasterKind::Fonts);
    EXPECT_EQ(MasterNames(MasterKind::Fonts).join(u',').toStdString(), "Courier,Gothic");
    EXPECT_EQ(Shown().size(), 1) << Shown().join(u'\n').toStdString();
}

TEST_P(MasterListMerge, TheOtherProcessesWorkSurvivesThisOnesSave)
{
    const MergeCase& c = GetParam();
    {
        const auto setUp = StartMasterManager(c.kind);
        for (const QString& name : c.before)
            ASSERT_TRUE(ApplyMasterOp(c.kind, 'a', name)) << c.name;
    }
    {
        const auto ours = StartMasterManager(c.kind);
        ASSERT_EQ(MasterNames(c.kind), c.before) << c.name;
        OtherProcess(c.kind, c.otherOp, QString::fromLatin1(c.otherName));
        ASSERT_TRUE(ApplyMasterOp(c.kind, c.ourOp, QString::fromLatin1(c.ourName))) << c.name;
    }
    const auto reread = StartMasterManager(c.kind);
    EXPECT_EQ(MasterNames(c.kind).join(u',').toStdString(), c.after.join(u',').toStdString()) << c.name;
    if (c.changed != nullptr) {
        EXPECT_TRUE(MasterEntryChanged(c.kind, QString::fromLatin1(c.changed))) << c.name;
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u'\n').toStdString();
}

const MergeCase kCases[] = {
    {"DevicesBothAdd", MasterKind::Devices, {"A"}, 'a', "Y", 'a', "X", {"A", "Y", "X"}, nullptr},
    {"DevicesOtherChangesWeAdd", MasterKind::Devices, {"A"}, 'c', "A", 'a', "X", {"A", "X"}, "A"},
    {"DevicesOtherDeletesWeAdd", MasterKind::Devices, {"A", "B"}, 'd', "B", 'a', "X", {"A", "X"}, nullptr},
    {"DevicesWeDeleteOtherAdds", MasterKind::Devices, {"A", "B"}, 'a', "Y", 'd', "A", {"B", "Y"}, nullptr},
    {"DevicesWeChangeOtherAdds", MasterKind::Devices, {"A"}, 'a', "Y", 'c', "A", {"A", "Y"}, "A"},
    {"BarcodesBothAdd", MasterKind::Barcodes, {"A"}, 'a', "Y", 'a', "X", {"A", "Y", "X"}, nullptr},
    {"BarcodesOtherChangesWeAdd", MasterKind::Barcodes, {"A"}, 'c', "A", 'a', "X", {"A", "X"}, "A"},
    {"BarcodesOtherDeletesWeAdd", MasterKind::Barcodes, {"A", "B"}, 'd', "B", 'a', "X", {"A", "X"}, nullptr},
    {"BarcodesWeChangeOtherAdds", MasterKind::Barcodes, {"A"}, 'a', "Y", 'c', "A", {"A", "Y"}, "A"},
    {"FontsBothAdd",
     MasterKind::Fonts,
     {"Courier"},
     'a',
     "Gothic",
     'a',
     "Arial",
     {"Courier", "Gothic", "Arial"},
     nullptr},
    {"FontsOtherDeletesWeAdd",
     MasterKind::Fonts,
     {"Courier", "Times"},
     'd',
     "Times",
     'a',
     "Arial",
     {"Courier", "Arial"},
     nullptr},
    {"FontsWeDeleteOtherAdds",
     MasterKind::Fonts,
     {"Courier", "Times"},
     'a',
     "Gothic",
     'd',
     "Courier",
     {"Times", "Gothic"},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Kinds, MasterListMerge, ::testing::ValuesIn(kCases), NamedByRow);

struct StressCase
{
    const char* name;
    MasterKind kind;
};

class MasterListBesideSaves : public MasterListFixture, public ::testing::WithParamInterface<StressCase>
{};

// One designer saves the list over and over while another starts and ends
// its managers in a loop: every start reads the file whole (nothing to
// report), nothing is set aside, and every entry either added is kept.
TEST_P(MasterListBesideSaves, NoReadIsRefusedAndNothingIsSetAside)
{
    const MasterKind kind = GetParam().kind;
    // KWVD_MASTER_STRESS_SAVES raises the count for a longer run.
    const int saves = qEnvironmentVariableIntValue("KWVD_MASTER_STRESS_SAVES") > 0
                          ? qEnvironmentVariableIntValue("KWVD_MASTER_STRESS_SAVES")
                          : 100;
    {
        const auto first = StartMasterManager(kind);
        ASSERT_TRUE(ApplyMasterOp(kind, 'a', QStringLiteral("A")));
    }
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        bool done = true;
        for (int round = 0; round < saves; ++round) {
            const auto manager = StartMasterManager(kind);
            done = ApplyMasterOp(kind, 'a', QStringLiteral("S%1").arg(round)) && done;
        }
        ::_exit(done && Shown().isEmpty() ? 0 : 1);
    }
    int loads = 0;
    int added = 0;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(saver, &status, WNOHANG);
        ASSERT_GE(ended, 0);
        if (ended == saver)
            break;
        const auto manager = StartMasterManager(kind);
        // Now and then this designer adds an entry of its own too.
        if (loads++ % 16 == 0)
            added += ApplyMasterOp(kind, 'a', QStringLiteral("L%1").arg(loads)) ? 1 : 0;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the saving designer failed or was told something";
    std::printf("%s: %d saves, %d loads beside them\n", GetParam().name, saves, loads);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u'\n').toStdString();
    const QStringList kept = QDir(m_dir.path()).entryList({QStringLiteral("*.damaged")}, QDir::Files);
    EXPECT_TRUE(kept.isEmpty()) << kept.join(u' ').toStdString();
    const auto reread = StartMasterManager(kind);
    EXPECT_EQ(MasterNames(kind).size(), 1 + saves + added);
}

const StressCase kStressCases[] = {
    {"Devices", MasterKind::Devices},
    {"Barcodes", MasterKind::Barcodes},
    {"Fonts", MasterKind::Fonts},
};

INSTANTIATE_TEST_SUITE_P(Kinds, MasterListBesideSaves, ::testing::ValuesIn(kStressCases), NamedByRow);

} // namespace

namespace {

// While one saver holds the lock, no other can take it: the savers of a
// master file take turns.
TEST(MasterFileLock, IsHeldWhileTheWorkRunsAndFreeAfterwards)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wvdOutpV2.dat"));
    auto tryLock = [&] {
        const int fd = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
        EXPECT_GE(fd, 0);
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return taken;
    };
    bool ran = false;
    kwvd::WithMasterFileLock(path, [&] {
        ran = true;
        EXPECT_FALSE(tryLock()) << "another saver got the lock";
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(tryLock());
    // No lock file is left beside the master file.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
