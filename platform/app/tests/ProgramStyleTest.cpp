// The programs' style: set by name once, and the bars' overflow pictures
// made when a button first shows them, the same as the style's own, even
// after the style that promised them is gone.

#include "platform/app/ProgramStyle.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage Drawn(const QIcon& icon, int size)
{
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Puts the application's style back when the test ends.
class ProgramStyleTest : public ::testing::Test
{
protected:
    void TearDown() override { UseProgramStyle(QStringLiteral("Fusion")); }
};

TEST_F(ProgramStyleTest, AStyleIsSetByNameOnce)
{
    ASSERT_TRUE(UseProgramStyle(QStringLiteral("Fusion")));
    const QPointer<QStyle> fusion = QApplication::style();
    EXPECT_EQ(ProgramStyleName(fusion).toLower(), QStringLiteral("fusion"));

    // The same name again, in any case, keeps the style (and the polish of
    // every window it has).
    ASSERT_TRUE(UseProgramStyle(QStringLiteral("fusion")));
    EXPECT_EQ(QApplication::style(), fusion.data());

    EXPECT_FALSE(UseProgramStyle(QStringLiteral("no such style")));
    EXPECT_EQ(QApplication::style(), fusion.data());

    ASSERT_TRUE(UseProgramStyle(QStringLiteral("Windows")));
    EXPECT_TRUE(fusion.isNull());
    EXPECT_EQ(ProgramStyleName(QApplication::style()).toLower(), QStringLiteral("windows"));
}

TEST_F(ProgramStyleTest, OverflowPicturesAreTheStylesOwn)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QGuiApplication::setLayoutDirection(direction);
        for (const char* name : {"Fusion", "Windows"}) {
            ASSERT_TRUE(UseProgramStyle(QString::fromLatin1(name)));
            const std::unique_ptr<QStyle> own(QStyleFactory::create(QString::fromLatin1(name)));
            for (const QStyle::StandardPixmap which :
                 {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                  QStyle::SP_TitleBarCloseButton}) {
                const QIcon ours = QApplication::style()->standardIcon(which);
                const QIcon theirs = own->standardIcon(which);
                ASSERT_FALSE(ours.isNull()) << name << " " << which;
                // Every size Qt keeps a picture of, and sizes between them.
                for (const int size : {5, 8, 10, 12, 16, 20, 24, 32, 48})
                    EXPECT_EQ(Drawn(ours, size), Drawn(theirs, size))
                        << name << " " << which << " at " << size << (direction == Qt::RightToLeft ? " turned" : "");
            }
        }
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(ProgramStyleTest, AnOverflowPictureDrawnAfterItsStyleAndBarAreGone)
{
    ASSERT_TRUE(UseProgramStyle(QStringLiteral("Windows")));
    auto bar = std::make_unique<QToolBar>();
    const QIcon promised =
        QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar.get());
    // Both the style and the bar asked about are deleted before the first
    // draw: the style then in use makes the picture.
    bar.reset();
    ASSERT_TRUE(UseProgramStyle(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(Drawn(promised, 16), Drawn(fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
}

} // namespace
