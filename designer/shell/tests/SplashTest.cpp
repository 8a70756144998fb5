#include "designer/shell/ProgramVersion.h"
#include "designer/shell/SplashScreenEx.h"
#include "designer/shell/tests/AppTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {

QPointer<CSplashScreenEx> ShowSplash()
{
    auto* splash = new CSplashScreenEx;
    splash->SetPicture(BrandPictureSize(), DrawBrandPicture);
    splash->SetStyle(CSplashScreenEx::kDesignerStyle);
    splash->SetText(GetVersionText());
    EXPECT_TRUE(splash->Show());
    return splash;
}

TEST(Splash, ShowsThePictureWithTheVersionAtTheBottomRightForTwoSeconds)
{
    AppTestEnvironment env;
    QPointer<CSplashScreenEx> splash = ShowSplash();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), DrawBrandBitmap().size());
    EXPECT_EQ(splash->TextRect(), QRect(QPoint(0, 0), splash->size()).adjusted(5, 5, -5, -5));
    EXPECT_EQ(splash->Text(), QStringLiteral("Version 6  (build 27)"));
    EXPECT_EQ(splash->Timeout(), 2000);
    EXPECT_TRUE(splash->IsTimerRunning());
    if (const QScreen* screen = splash->screen()) {
        EXPECT_EQ(splash->geometry().center(), screen->geometry().center());
    }

    // The brand picture, as the about box shows it, with grey text drawn
    // over its bottom right corner.
    const QImage shot = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage plain = DrawBrandBitmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), plain.size());
    const QRect clearOfText(0, 0, plain.width(), plain.height() - 30);
    EXPECT_EQ(shot.copy(clearOfText), plain.copy(clearOfText));
    bool textDrawn = false;
    for (int y = shot.height() - 30; y < shot.height() - 5 && !textDrawn; ++y)
        for (int x = shot.width() - 120; x < shot.width() - 5 && !textDrawn; ++x)
            textDrawn = shot.pixel(x, y) != plain.pixel(x, y);
    EXPECT_TRUE(textDrawn);

    splash->FireTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

// The version text's face is named without asking Qt for a stand-in: the
// pixels must be those of the text drawn in the face Qt itself gives for
// Arial, on a system with Arial or without it.
TEST(Splash, TheVersionIsDrawnInArialAsQtResolvesIt)
{
    AppTestEnvironment env;
    QPointer<CSplashScreenEx> splash = ShowSplash();
    ASSERT_TRUE(splash);
    const QImage shot = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QPixmap expected = DrawBrandBitmap();
    {
        QPainter painter(&expected);
        painter.setFont(QFont(QStringLiteral("Arial"), 16, QFont::Normal, false));
        painter.setPen(QColor(124, 130, 132));
        painter.drawText(splash->TextRect(), Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, splash->Text());
    }
    EXPECT_EQ(shot, expected.toImage().convertToFormat(QImage::Format_RGB32));
    splash->FireTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Splash, ClickOrKeyClosesIt)
{
    AppTestEnvironment env;
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "click" : "key");
        QPointer<CSplashScreenEx> splash = ShowSplash();
        ASSERT_TRUE(splash);
        if (click)
            QTest::mouseClick(splash.data(), Qt::LeftButton);
        else
            QTest::keyClick(splash.data(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull());
    }
}

TEST(Splash, WithoutAPictureNothingIsShown)
{
    AppTestEnvironment env;
    CSplashScreenEx splash;
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(splash.Show());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.IsTimerRunning());
}

} // namespace

namespace {

// Start-up may show a message box while the splash is the active window; the
// splash closing on its timer must not take the box with it.
TEST(Splash, ClosingLeavesADialogParentedToItAlive)
{
    AppTestEnvironment env;
    QPointer<CSplashScreenEx> splash = ShowSplash();
    ASSERT_TRUE(splash);
    auto* dialog = new QWidget(splash.data(), Qt::Dialog);
    QPointer<QWidget> watch(dialog);
    splash->FireTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    ASSERT_FALSE(watch.isNull());
    EXPECT_EQ(watch->parentWidget(), nullptr);
    delete dialog;
}

} // namespace

namespace {

// The splash stays on top of every window: a box of start-up opening while
// it is up would be hidden beneath it, with the program waiting for the
// answer. The box ends the splash, whatever kind of box it is.
TEST(Splash, ABoxThatOpensEndsItAtOnce)
{
    AppTestEnvironment env;
    struct Case
    {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"modal dialog",
         [] {
             auto* box = new QDialog;
             box->setModal(true);
             return box;
         }},
        {"message box",
         [] { return new QMessageBox(QMessageBox::Warning, QStringLiteral("KWVD"), QStringLiteral("x")); }},
        {"modeless dialog", [] { return new QDialog; }},
    };
    for (const Case& c : cases) {
        QPointer<CSplashScreenEx> splash = ShowSplash();
        ASSERT_TRUE(splash) << c.name;
        std::unique_ptr<QWidget> box(c.make());
        box->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull() || !splash->isVisible()) << c.name;
        EXPECT_TRUE(box->isVisible()) << c.name;
        delete splash.data();
    }
}

// The main window opening under the splash is what the splash is for.
TEST(Splash, AnOrdinaryWindowLeavesItUp)
{
    AppTestEnvironment env;
    QPointer<CSplashScreenEx> splash = ShowSplash();
    ASSERT_TRUE(splash);
    QWidget window;
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->IsTimerRunning());
    delete splash.data();
}

} // namespace
