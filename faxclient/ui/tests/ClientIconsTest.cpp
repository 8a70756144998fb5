// The dialogs' icons and the program's icon, drawn from our SVGs in full
// colour and at 16 colours: every id at the sizes it is shown, each frame of
// an animation turned (only the part that turns, none out of the picture),
// the three list lights told apart; a sheet of them all is saved under
// build/screenshots/toolbars for a person to look at.

#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/ClientProgramIcon.h"
#include "platform/app/CommandPictures.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Found by the test's printer beside the enum, outside the file's own names.
inline void PrintTo(PictureColours colours, std::ostream* out)
{
    *out << (colours == PictureColours::Sixteen ? "SixteenColours" : "Full");
}

namespace {

struct IconGroup
{
    const char* name;
    int firstId;
    int count;
    // The sizes the client shows them at (64: the monitor's test sheet).
    std::vector<int> sizes;
    // For an animation, a part that must not turn, at 32 pixels; empty for
    // pictures that are no animation.
    QRect still;
};

const IconGroup kIconGroups[] = {
    {"message window", kMessageIcon, 1, {32}, {}},
    {"about logo", kFirstLogoIcon, kLogoFrames, {32}, QRect(15, 15, 2, 2)},
    {"list light", kListArrivingIcon, 3, {20}, {}},
    {"message monitor", kFirstMonitorIcon, kMonitorFrames, {32, 64}, QRect(9, 12, 14, 9)},
};

int OpaquePixels(const QImage& image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return opaque;
}

QImage IconImage(int id, int size)
{
    return ClientIcon(id, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The average colour of the lamp's middle, as one light of the queue
// window shows it.
QColor LampColour(int id)
{
    const QImage light = IconImage(id, 20);
    int r = 0;
    int g = 0;
    int b = 0;
    const QRect middle(8, 8, 4, 4);
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QRgb pixel = light.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
        }
    }
    const int n = middle.width() * middle.height();
    return QColor(r / n, g / n, b / n);
}

class ClientIconsTest : public ::testing::TestWithParam<PictureColours>
{
protected:
    void SetUp() override
    {
        if (GetParam() == PictureColours::Sixteen)
            m_colours.Set(QStringLiteral("16"));
        else
            m_colours.Unset();
        ASSERT_EQ(ScreenPictureColours(), GetParam());
    }

private:
    ScopedEnv m_colours{"KWVD_PICTURE_COLOURS"};
};

TEST_P(ClientIconsTest, EveryIconIsDrawnAtTheSizesItIsShown)
{
    for (const IconGroup& group : kIconGroups) {
        for (int id = group.firstId; id < group.firstId + group.count; ++id) {
            for (const int size : group.sizes) {
                const QImage icon = IconImage(id, size);
                ASSERT_FALSE(icon.isNull()) << group.name << " " << id << " at " << size;
                EXPECT_EQ(icon.size(), QSize(size, size)) << group.name << " " << id;
                EXPECT_GE(OpaquePixels(icon), size * size / 8) << group.name << " " << id << " at " << size;
            }
        }
    }
    for (const int none :
         {kMessageIcon - 1, kFirstLogoIcon + kLogoFrames, kListOfflineIcon + 1, kFirstMonitorIcon + kMonitorFrames})
        EXPECT_TRUE(ClientIcon(none).isNull()) << none;
}

// Each frame differs from the one before it, the last from the first (the
// animations run round), and only the turning part moves: the still part is
// the same in every frame and nothing is turned out of the picture.
TEST_P(ClientIconsTest, AnAnimationTurnsFromFrameToFrame)
{
    for (const IconGroup& group : kIconGroups) {
        if (group.count == 1 || group.still.isEmpty())
            continue;
        for (const int size : group.sizes) {
            const QImage first = IconImage(group.firstId, size);
            const QRect still(group.still.topLeft() * size / 32, group.still.size() * size / 32);
            for (int frame = 0; frame < group.count; ++frame) {
                const int id = group.firstId + frame;
                const QImage picture = IconImage(id, size);
                const QImage next = IconImage(group.firstId + (frame + 1) % group.count, size);
                EXPECT_NE(picture, next) << group.name << " " << id << " at " << size;
                EXPECT_EQ(picture.copy(still), first.copy(still)) << group.name << " " << id << " at " << size;
                EXPECT_LT(std::abs(OpaquePixels(picture) - OpaquePixels(first)), OpaquePixels(first) / 20)
                    << group.name << " " << id << " at " << size;
            }
        }
    }
}

// The light tells the list's state at a glance: three lamps of clearly
// different colours, also on a 16-colour screen.
TEST_P(ClientIconsTest, TheListLightsAreToldApart)
{
    const int lights[] = {kListArrivingIcon, kListCompleteIcon, kListOfflineIcon};
    for (const int one : lights) {
        for (const int other : lights) {
            if (one >= other)
                continue;
            const QColor a = LampColour(one);
            const QColor b = LampColour(other);
            const int distance =
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            EXPECT_GT(distance, 120) << one << " " << qPrintable(a.name()) << " against " << other << " "
                                     << qPrintable(b.name());
        }
    }
}

// A row for each icon at each size it is shown at, the program's icon last.
TEST_P(ClientIconsTest, SheetForAPerson)
{
    std::vector<std::vector<QPixmap>> rows;
    for (const IconGroup& group : kIconGroups) {
        for (const int size : group.sizes) {
            rows.emplace_back();
            for (int id = group.firstId; id < group.firstId + group.count; ++id)
                rows.back().push_back(ClientIcon(id, size));
        }
    }
    const QIcon program = ClientProgramIcon();
    rows.emplace_back();
    for (const int size : {16, 32, 48, 64})
        rows.back().push_back(program.pixmap(size));
    int width = 0;
    int height = 4;
    for (const std::vector<QPixmap>& row : rows) {
        int rowWidth = 4;
        int rowHeight = 0;
        for (const QPixmap& picture : row) {
            rowWidth += picture.width() + 8;
            rowHeight = std::max(rowHeight, picture.height());
        }
        width = std::max(width, rowWidth);
        height += rowHeight + 8;
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(224, 224, 224));
    QPainter painter(&sheet);
    int y = 4;
    for (const std::vector<QPixmap>& row : rows) {
        int x = 4;
        int rowHeight = 0;
        for (const QPixmap& picture : row) {
            painter.drawPixmap(x, y, picture);
            x += picture.width() + 8;
            rowHeight = std::max(rowHeight, picture.height());
        }
        y += rowHeight + 8;
    }
    painter.end();
    const QString folder = QStringLiteral(KWVD_SCREENSHOT_DIR "/toolbars");
    const QString name =
        QStringLiteral("client-icons-%1.png").arg(QString::fromStdString(::testing::PrintToString(GetParam())));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet.save(folder + u'/' + name));
}

INSTANTIATE_TEST_SUITE_P(Colours, ClientIconsTest, ::testing::Values(PictureColours::Full, PictureColours::Sixteen),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// The window shows the picture the desktop entry installs, at every size
// the window manager asks for.
TEST(ClientProgramIcon, IsTheDesktopEntrysPicture)
{
    QFile built(QStringLiteral(":/kwvd/program/kwvd-client.svg"));
    QFile installed(QStringLiteral(KWVD_SOURCE_DIR "/packaging/desktop/kwvd-client.svg"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll(), installed.readAll());
    const QIcon icon = ClientProgramIcon();
    for (const int size : {16, 32, 48}) {
        const QImage picture = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(size, size)) << size;
        EXPECT_GE(OpaquePixels(picture), size * size / 3) << size;
    }
}

} // namespace
