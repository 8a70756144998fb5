#include "shared/faxdialogs/StepButton.h"

#include "tests/support/QtApplicationEnvironment.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 64;
}

TEST(StepButtonTest, EachNamedBitmapIsDrawnWithItsSignAndStatesDiffer)
{
    struct Row
    {
        const char* up;
        const char* down;
        const char* focus;
        bool plus;
    };
    for (const Row& row : {Row{"AddUp", "AddDown", "AddFocus", true}, Row{"SubUp", "SubDown", "SubFocus", false}}) {
        const QImage up = Pixels(CStepButton::StepBitmap(QString::fromLatin1(row.up)));
        const QImage down = Pixels(CStepButton::StepBitmap(QString::fromLatin1(row.down)));
        const QImage focus = Pixels(CStepButton::StepBitmap(QString::fromLatin1(row.focus)));
        ASSERT_FALSE(up.isNull()) << row.up;
        ASSERT_FALSE(down.isNull()) << row.down;
        ASSERT_FALSE(focus.isNull()) << row.focus;
        EXPECT_EQ(up.size(), down.size()) << row.up;
        EXPECT_EQ(up.size(), focus.size()) << row.up;
        EXPECT_NE(up, down) << row.up;
        EXPECT_NE(up, focus) << row.up;

        const int cx = up.width() / 2;
        const int cy = up.height() / 2;
        // The bar of both signs; the upright of plus only.
        EXPECT_TRUE(IsDark(up, cx - 2, cy)) << row.up;
        EXPECT_EQ(IsDark(up, cx, cy - 2), row.plus) << row.up;
        EXPECT_EQ(IsDark(up, cx, cy + 2), row.plus) << row.up;
        // Pressed, the sign sits one pixel lower and further right.
        EXPECT_TRUE(IsDark(down, cx - 1, cy + 1)) << row.down;
        EXPECT_EQ(IsDark(down, cx + 1, cy - 1), row.plus) << row.down;
    }
}

TEST(StepButtonTest, ADisabledButtonShowsItsGreyedBitmapWhenItHasOne)
{
    for (const bool plus : {true, false}) {
        const QString prefix = plus ? QStringLiteral("Add") : QStringLiteral("Sub");
        const QImage greyed = Pixels(CStepButton::StepBitmap(prefix + QStringLiteral("Dsble")));
        ASSERT_FALSE(greyed.isNull()) << plus;
        const int cx = greyed.width() / 2;
        const int cy = greyed.height() / 2;
        EXPECT_FALSE(IsDark(greyed, cx - 2, cy)) << plus;
        EXPECT_LT(qGray(greyed.pixel(cx - 2, cy)), 160) << plus;

        CStepButton button;
        ASSERT_TRUE(button.LoadBitmaps(prefix + QStringLiteral("Up"), prefix + QStringLiteral("Down"),
                                       prefix + QStringLiteral("Focus"), prefix + QStringLiteral("Dsble")));
        button.setEnabled(false);
        EXPECT_EQ(Pixels(button.CurrentBitmap()), greyed) << plus;
        button.setEnabled(true);
        EXPECT_EQ(Pixels(button.CurrentBitmap()), Pixels(CStepButton::StepBitmap(prefix + QStringLiteral("Up"))));

        // Without one, a disabled button keeps its normal bitmap.
        CStepButton three;
        ASSERT_TRUE(three.LoadBitmaps(prefix + QStringLiteral("Up"), prefix + QStringLiteral("Down"),
                                      prefix + QStringLiteral("Focus")));
        three.setEnabled(false);
        EXPECT_EQ(Pixels(three.CurrentBitmap()), Pixels(CStepButton::StepBitmap(prefix + QStringLiteral("Up"))));
        EXPECT_FALSE(three.LoadBitmaps(prefix + QStringLiteral("Up"), prefix + QStringLiteral("Down"),
                                       prefix + QStringLiteral("Focus"), QStringLiteral("Nothing")));
    }
}

TEST(StepButtonTest, UnknownBitmapNameKeepsTheBitmapsTheButtonHad)
{
    CStepButton button;
    EXPECT_TRUE(CStepButton::StepBitmap(QStringLiteral("addup")).isNull());
    EXPECT_FALSE(button.LoadBitmaps(QStringLiteral("AddUp"), QStringLiteral("AddDown"), QStringLiteral("Nothing")));
    EXPECT_TRUE(button.CurrentBitmap().isNull());

    ASSERT_TRUE(button.LoadBitmaps(QStringLiteral("SubUp"), QStringLiteral("SubDown"), QStringLiteral("SubFocus")));
    EXPECT_FALSE(button.LoadBitmaps(QStringLiteral("AddUp"), QStringLiteral("Nothing"), QStringLiteral("AddFocus")));
    EXPECT_EQ(Pixels(button.CurrentBitmap()), Pixels(CStepButton::StepBitmap(QStringLiteral("SubUp"))));
}

TEST(StepButtonTest, ShowsTheBitmapOfItsStateAndClicksOnRelease)
{
    QWidget window;
    auto* button = new CStepButton(&window);
    ASSERT_TRUE(button->LoadBitmaps(QStringLiteral("AddUp"), QStringLiteral("AddDown"), QStringLiteral("AddFocus")));
    button->SizeToContent();
    auto* other = new CStepButton(&window);
    other->move(40, 0);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    window.resize(60, 16);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(button->size(), CStepButton::StepBitmap(QStringLiteral("AddUp")).size());

    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    const auto shown = [&] { return Pixels(button->grab()); };
    other->setFocus();
    EXPECT_EQ(shown(), Pixels(CStepButton::StepBitmap(QStringLiteral("AddUp"))));

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(shown(), Pixels(CStepButton::StepBitmap(QStringLiteral("AddDown"))));
    EXPECT_EQ(clicks, 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks, 1);

    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(shown(), Pixels(CStepButton::StepBitmap(QStringLiteral("AddFocus"))));
    // Six times as large, so the pixels can be seen.
    const QPixmap picture = window.grab();
    EXPECT_TRUE(picture.scaled(picture.size() * 6).save(QStringLiteral(KWVD_SCREENSHOT_DIR "/StepButtons.png")));
}

} // namespace
