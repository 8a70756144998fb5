// Verdicts on theme pictures kept between starts: taken while the judged
// file is the one judged, judged afresh when it changed, went or the store
// is not one this program wrote.

#include "platform/app/PictureVerdicts.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

class PictureVerdictsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        Write("pale.png", "pale picture");
        Write("strong.png", "strong picture");
    }

    QString Path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }
    QString Store() const { return Path("cache/kwvd/picture-verdicts"); }

    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The file's time of change moved by a second, its bytes as they were.
    void Touch(const char* name) const
    {
        struct stat info
        {};
        ASSERT_EQ(::stat(QFile::encodeName(Path(name)).constData(), &info), 0);
        const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, info.st_mtim.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path(name)).constData(), times, 0), 0);
    }

    QTemporaryDir m_root;
};

TEST_F(PictureVerdictsTest, AVerdictKeptIsTakenByTheNextStart)
{
    {
        PictureVerdicts first(Store());
        EXPECT_FALSE(first.Find(Path("pale.png"), 16).has_value());
        first.Keep(Path("pale.png"), 16, true);
        first.Keep(Path("strong.png"), 16, false);
    }
    PictureVerdicts next(Store());
    EXPECT_EQ(next.Find(Path("pale.png"), 16), std::optional<bool>(true));
    EXPECT_EQ(next.Find(Path("strong.png"), 16), std::optional<bool>(false));
    EXPECT_FALSE(next.Find(Path("pale.png"), 24).has_value()) << "judged at another side";
    EXPECT_FALSE(next.Find(Path("unjudged.png"), 16).has_value());
}

TEST_F(PictureVerdictsTest, AFileThatChangedOrWentIsJudgedAfresh)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"other bytes", [this] { Write("pale.png", "another picture altogether"); }},
        {"the same size, changed later", [this] { Touch("pale.png"); }},
        {"removed", [this] { QFile::remove(Path("pale.png")); }},
        {"a folder in its place",
         [this] {
             QFile::remove(Path("pale.png"));
             QDir().mkpath(Path("pale.png"));
         }},
    };
    for (const Case& c : cases) {
        QDir(Path("pale.png")).removeRecursively();
        QFile::remove(Path("pale.png"));
        QFile::remove(Store());
        Write("pale.png", "pale picture");
        PictureVerdicts(Store()).Keep(Path("pale.png"), 16, true);
        c.change();
        PictureVerdicts next(Store());
        EXPECT_FALSE(next.Find(Path("pale.png"), 16).has_value()) << c.name;
    }
}

TEST_F(PictureVerdictsTest, AStoreNotOfThisFormIsNotReadAndIsWrittenAnew)
{
    const QByteArray pale = QFile::encodeName(Path("pale.png"));
    struct stat info
    {};
    ASSERT_EQ(::stat(pale.constData(), &info), 0);
    const QByteArray identity = QByteArray::number(qint64(info.st_size)) + '\t'
                                + QByteArray::number(qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    const QByteArray line = "1\t16\t" + identity + '\t' + pale + '\n';
    struct Case
    {
        const char* name;
        QByteArray store;
        bool taken;
    };
    const Case cases[] = {
        {"this form", "kwvd picture verdicts 1\n" + line, true},
        {"another form", "kwvd picture verdicts 2\n" + line, false},
        {"no first line", line, false},
        {"a verdict neither 0 nor 1", "kwvd picture verdicts 1\n2\t16\t" + identity + '\t' + pale + '\n', false},
        {"a line cut short", "kwvd picture verdicts 1\n1\t16\t" + identity + '\n', false},
        {"a side of no number", "kwvd picture verdicts 1\n1\tx\t" + identity + '\t' + pale + '\n', false},
        {"a path not absolute", "kwvd picture verdicts 1\n1\t16\t" + identity + "\tpale.png\n", false},
        {"binary noise", QByteArray("\x00\xff\t\t\n\t1", 7), false},
    };
    for (const Case& c : cases) {
        QDir().mkpath(QFileInfo(Store()).path());
        QFile file(Store());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.store);
        file.close();
        PictureVerdicts read(Store());
        EXPECT_EQ(read.Find(Path("pale.png"), 16).has_value(), c.taken) << c.name;
        read.Keep(Path("strong.png"), 16, false);
        PictureVerdicts again(Store());
        EXPECT_EQ(again.Find(Path("strong.png"), 16), std::optional<bool>(false)) << c.name;
    }
}

TEST_F(PictureVerdictsTest, WritingDropsTheVerdictsOnFilesGoneAndLeavesNoPartFile)
{
    PictureVerdicts(Store()).Keep(Path("pale.png"), 16, true);
    QFile::remove(Path("pale.png"));
    PictureVerdicts(Store()).Keep(Path("strong.png"), 16, false);
    QFile store(Store());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    const QByteArray text = store.readAll();
    EXPECT_FALSE(text.contains("pale.png")) << text.constData();
    EXPECT_TRUE(text.contains("strong.png")) << text.constData();
    EXPECT_EQ(QDir(QFileInfo(Store()).path()).entryList(QDir::Files), QStringList{QStringLiteral("picture-verdicts")});
}

TEST_F(PictureVerdictsTest, AStoreThatCannotBeWrittenCostsOnlyTheJudging)
{
    // A file where the store's folder would be.
    Write("cache", "not a folder");
    PictureVerdicts verdicts(Store());
    verdicts.Keep(Path("pale.png"), 16, true);
    EXPECT_FALSE(QFileInfo::exists(Store()));
    EXPECT_EQ(verdicts.Find(Path("pale.png"), 16), std::optional<bool>(true)) << "kept for this run";
    EXPECT_FALSE(PictureVerdicts(Store()).Find(Path("pale.png"), 16).has_value());
}

} // namespace
