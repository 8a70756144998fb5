// The icon theme reader: which files a name finds in a theme, its
// inherited themes and its folder cache, which of them is drawn at a size,
// and that the installed theme's pictures come out as Qt's own loader draws
// them.

#include "platform/app/ThemePictures.h"
#include "tests/support/CommandPictureLooks.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdint>
#include <vector>

namespace {

// A small theme "kwvdtest" inheriting "kwvdparent", each folder's picture a
// flat colour of its own so that a drawn pixel says which file was read.
class ThemeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        WriteIndex("kwvdtest", "kwvdparent", {"16x16/actions", "24x24/actions", "scalable/actions"},
                   "[16x16/actions]\nSize=16\nType=Fixed\n\n"
                   "[24x24/actions]\nSize=24\nType=Fixed\n\n"
                   "[scalable/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n\n"
                   "[Unlisted]\nContext=no pictures\n");
        WriteIndex("kwvdparent", "", {"32x32/apps"}, "[32x32/apps]\nSize=32\nType=Threshold\n");
        Png("kwvdtest/16x16/actions/both.png", 16, Qt::red);
        Png("kwvdtest/24x24/actions/both.png", 24, Qt::green);
        Png("kwvdtest/24x24/actions/large-only.png", 24, Qt::blue);
        Png("kwvdtest/16x16/actions/png-and-svg.png", 16, Qt::red);
        Svg("kwvdtest/16x16/actions/png-and-svg.svg");
        Svg("kwvdtest/scalable/actions/scalable-only.svg");
        Png("kwvdparent/32x32/apps/inherited.png", 32, Qt::yellow);
    }

    QStringList Search() const { return {m_root.path()}; }
    QString Path(const QString& relative) const { return m_root.filePath(relative); }

    std::vector<QString> Found(const char* name) const
    {
        std::vector<QString> files;
        for (const ThemeFile& file : FindThemeFiles(Search(), QStringLiteral("kwvdtest"), QString::fromLatin1(name)))
            files.push_back(QDir(m_root.path()).relativeFilePath(file.file));
        return files;
    }

    void WriteIndex(const QString& theme, const QString& inherits, const QStringList& folders, const QByteArray& rest)
    {
        ASSERT_TRUE(QDir().mkpath(Path(theme)));
        QFile index(Path(theme + QStringLiteral("/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        QByteArray text = "[Icon Theme]\nName=" + theme.toUtf8() + "\n";
        if (!inherits.isEmpty())
            text += "Inherits=" + inherits.toUtf8() + "\n";
        text += "Directories=" + folders.join(u',').toUtf8() + "\n\n" + rest;
        index.write(text);
    }
    void Png(const QString& relative, int side, Qt::GlobalColor colour)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(relative)).path()));
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(Path(relative), "PNG"));
    }
    void Svg(const QString& relative)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(relative)).path()));
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                   "<rect width='16' height='16' fill='#0000ff'/></svg>");
    }

    // An icon-theme.cache of the theme: for each name the folders listed,
    // every name in one chain of one hash bucket.
    void WriteCache(const std::vector<std::pair<QByteArray, std::vector<int>>>& names, const QStringList& folders)
    {
        QByteArray out;
        const auto put16 = [&out](uint32_t v) { out += char(v >> 8), out += char(v); };
        const auto put32 = [&out](uint32_t v) {
            out += char(v >> 24), out += char(v >> 16), out += char(v >> 8), out += char(v);
        };
        const auto set32 = [&out](int at, uint32_t v) {
            out[at] = char(v >> 24), out[at + 1] = char(v >> 16), out[at + 2] = char(v >> 8), out[at + 3] = char(v);
        };
        put16(1), put16(0), put32(12), put32(0); // the folder list's place is set below
        put32(1), put32(20);                     // one bucket, its chain at 20
        std::vector<int> entries;
        for (size_t i = 0; i < names.size(); ++i) {
            entries.push_back(int(out.size()));
            put32(0), put32(0), put32(0);
        }
        for (size_t i = 0; i < names.size(); ++i) {
            if (i + 1 < names.size())
                set32(entries[i], uint32_t(entries[i + 1]));
            set32(entries[i] + 4, uint32_t(out.size()));
            out += names[i].first + '\0';
            while (out.size() % 4 != 0)
                out += '\0';
            set32(entries[i] + 8, uint32_t(out.size()));
            put32(uint32_t(names[i].second.size()));
            for (const int folder : names[i].second)
                put16(uint32_t(folder)), put16(4), put32(0);
        }
        set32(8, uint32_t(out.size()));
        put32(uint32_t(folders.size()));
        const int offsets = int(out.size());
        for (qsizetype i = 0; i < folders.size(); ++i)
            put32(0);
        for (qsizetype i = 0; i < folders.size(); ++i) {
            set32(offsets + 4 * int(i), uint32_t(out.size()));
            out += folders[i].toUtf8() + '\0';
        }
        WriteRawCache(out);
    }
    void WriteRawCache(const QByteArray& bytes)
    {
        QFile cache(Path(QStringLiteral("kwvdtest/icon-theme.cache")));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write(bytes);
        cache.close();
        // Newer than every folder, as the tool that writes it leaves it.
        Touch(QStringLiteral("kwvdtest/icon-theme.cache"), 2'000'000'000);
    }
    void Touch(const QString& relative, time_t when)
    {
        const utimbuf times{when, when};
        ASSERT_EQ(::utime(QFile::encodeName(Path(relative)).constData(), &times), 0);
    }

    QTemporaryDir m_root;
};

TEST_F(ThemeFixture, ANameIsFoundInItsThemeOrTheOneItInherits)
{
    EXPECT_EQ(Found("both"),
              (std::vector<QString>{"kwvdtest/16x16/actions/both.png", "kwvdtest/24x24/actions/both.png"}));
    EXPECT_EQ(Found("inherited"), std::vector<QString>{"kwvdparent/32x32/apps/inherited.png"});
    EXPECT_EQ(Found("png-and-svg"), std::vector<QString>{"kwvdtest/16x16/actions/png-and-svg.png"});
    EXPECT_EQ(Found("scalable-only"), std::vector<QString>{"kwvdtest/scalable/actions/scalable-only.svg"});
    EXPECT_TRUE(Found("nowhere").empty());
    EXPECT_TRUE(Found("../kwvdparent/32x32/apps/inherited").empty());
    EXPECT_TRUE(FindThemeFiles(Search(), QStringLiteral("no-such-theme"), QStringLiteral("both")).empty());
}

TEST_F(ThemeFixture, ThemesThatInheritEachOtherEndTheSearch)
{
    WriteIndex("kwvdloop", "kwvdloop,kwvdtest", {}, "");
    EXPECT_EQ(FindThemeFiles(Search(), QStringLiteral("kwvdloop"), QStringLiteral("large-only")).size(), 1u);
    EXPECT_TRUE(FindThemeFiles(Search(), QStringLiteral("kwvdloop"), QStringLiteral("nowhere")).empty());
}

struct SizeCase
{
    const char* name;
    const char* picture;
    int size;
    const char* expected;
};

const SizeCase kSizeCases[] = {
    {"a folder of the size asked", "both", 16, "16x16"},
    {"the other size asked", "both", 24, "24x24"},
    {"no fit takes the nearest", "both", 22, "24x24"},
    {"far larger takes the largest", "both", 64, "24x24"},
    {"a scalable folder fits its range", "scalable-only", 100, "scalable"},
    {"a threshold folder fits its size and two either side", "inherited", 30, "32x32"},
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ThemeSizes : public ThemeFixture, public ::testing::WithParamInterface<SizeCase>
{};

TEST_P(ThemeSizes, TheFileDrawnFitsTheSize)
{
    const SizeCase& c = GetParam();
    const std::vector<ThemeFile> files = FindThemeFiles(Search(), QStringLiteral("kwvdtest"), c.picture);
    const ThemeFile* best = BestThemeFile(files, c.size, 1);
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->folder.path.startsWith(QString::fromLatin1(c.expected))) << best->folder.path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ThemeSizes, ::testing::ValuesIn(kSizeCases), NamedByRow);

TEST_F(ThemeFixture, ACurrentCacheNamesTheFoldersLookedIn)
{
    // The cache lists "both" in the 24 folder alone: only that file is found.
    WriteCache({{"other", {0}}, {"both", {1}}}, {"16x16/actions", "24x24/actions"});
    EXPECT_EQ(Found("both"), std::vector<QString>{"kwvdtest/24x24/actions/both.png"});
    EXPECT_TRUE(Found("large-only").empty());
}

TEST_F(ThemeFixture, AStaleOrDamagedCacheIsNotRead)
{
    const std::vector<QString> everywhere{"kwvdtest/16x16/actions/both.png", "kwvdtest/24x24/actions/both.png"};
    // A folder changed after the cache was written.
    WriteCache({{"both", {1}}}, {"16x16/actions", "24x24/actions"});
    Touch(QStringLiteral("kwvdtest/16x16/actions"), 2'100'000'000);
    EXPECT_EQ(Found("both"), everywhere);

    struct Damage
    {
        const char* name;
        QByteArray bytes;
    };
    const Damage damages[] = {
        {"empty", QByteArray()},
        {"another version", QByteArray("\0\2\0\0\0\0\0\14\0\0\0\24\0\0\0\0\0\0\0\0", 20)},
        {"offsets past the end", QByteArray("\0\1\0\0\0\0\0\14\0\0\7\0\0\0\0\1\0\0\7\0", 20)},
        {"a chain into itself", QByteArray("\0\1\0\0\0\0\0\14\0\0\0\24\0\0\0\1\0\0\0\20\0\0\0\0", 24)},
    };
    for (const Damage& damage : damages) {
        WriteRawCache(damage.bytes);
        Touch(QStringLiteral("kwvdtest/16x16/actions"), 1'000'000'000);
        // A new list of search folders reads the theme again.
        EXPECT_EQ(FindThemeFiles({m_root.path(), QString::fromLatin1(damage.name)}, QStringLiteral("kwvdtest"),
                                 QStringLiteral("both"))
                      .size(),
                  2u)
            << damage.name;
    }
}

TEST_F(ThemeFixture, ThePictureIsTheFileFittedAndTheStylesForOtherModes)
{
    const QStringList searchBefore = QIcon::themeSearchPaths();
    const QString themeBefore = QIcon::themeName();
    QIcon::setThemeSearchPaths(Search());
    QIcon::setThemeName(QStringLiteral("kwvdtest"));
    const QIcon both = ThemePicture(QStringLiteral("both"));
    const QIcon large = ThemePicture(QStringLiteral("large-only"));
    const QIcon missing = ThemePicture(QStringLiteral("nowhere"));
    QIcon::setThemeSearchPaths(searchBefore);
    QIcon::setThemeName(themeBefore);

    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(both.name(), QStringLiteral("both"));
    EXPECT_EQ(both.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(both.pixmap(24).toImage().pixelColor(8, 8), QColor(Qt::green));
    EXPECT_EQ(both.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(24, 24)}));
    // Larger is scaled down, never smaller scaled up.
    EXPECT_EQ(large.pixmap(16).size(), QSize(16, 16));
    EXPECT_EQ(large.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(large.pixmap(48).size(), QSize(24, 24));
    EXPECT_EQ(large.actualSize(QSize(48, 48)), QSize(24, 24));
    EXPECT_NE(both.pixmap(16, QIcon::Disabled).toImage(), both.pixmap(16).toImage());
}

// The installed theme's pictures of the programs' commands, drawn as Qt's
// own loader draws them.
TEST(ThemePictures, TheInstalledThemesPicturesAreTheOnesQtDraws)
{
    PictureLookScope look(PictureLook::Adwaita);
    if (!look.Available())
        GTEST_SKIP() << "the Adwaita icon theme is not installed (scripts/install-deps installs it)";
    for (const char* name : {"document-new", "document-open", "document-save", "document-send", "edit-cut", "edit-copy",
                             "edit-paste", "go-previous", "go-next", "document-print", "help-contents"}) {
        const QIcon ours = ThemePicture(QString::fromLatin1(name));
        const QIcon qts = QIcon::fromTheme(QString::fromLatin1(name));
        ASSERT_EQ(ours.isNull(), !QIcon::hasThemeIcon(QString::fromLatin1(name))) << name;
        if (ours.isNull())
            continue;
        for (const int size : {16, 22, 24, 32})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                EXPECT_EQ(ours.pixmap(size, mode).toImage(), qts.pixmap(size, mode).toImage())
                    << name << " at " << size << (mode == QIcon::Normal ? "" : " disabled");
    }
    EXPECT_FALSE(ThemePicture(QStringLiteral("document-save")).isNull());
    EXPECT_TRUE(ThemePicture(QStringLiteral("kwvd-no-such-icon")).isNull());
}

} // namespace
