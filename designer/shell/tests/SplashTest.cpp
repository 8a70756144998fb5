#include "designer/shell/ProgramVersion.h"
#include "designer/shell/SplashScreenEx.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/app/SvgDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QResource>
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

namespace {

// The splash drawn when the program was built stands in for the one drawn at
// the start only where it is the same picture, to the pixel.
TEST(Splash, TheBuiltPictureIsTheOneDrawnAtTheStart)
{
    AppTestEnvironment env;
    const QString text = GetVersionText();
    const QImage built = BuiltSplashPicture(text);
    ASSERT_FALSE(built.isNull()) << qPrintable(SplashPictureKey(text));
    const QImage drawn = DrawSplashPicture(text);
    EXPECT_EQ(built.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
    // Taken where it lies in the program, not copied (400 KB, each copy a
    // hundred fresh pages of the start).
    const QResource resource(QStringLiteral(":/kwvd/drawn/splash.drawn"));
    EXPECT_EQ(built.constBits(), resource.data() + kwvd::svgdrawing::kHeaderSize + 8);

    // Shown, it is what the splash drawing its picture and text shows.
    QPointer<CSplashScreenEx> live = ShowSplash();
    ASSERT_TRUE(live);
    auto* fromBuild = new CSplashScreenEx;
    fromBuild->SetDrawn(built);
    fromBuild->SetStyle(CSplashScreenEx::kDesignerStyle);
    fromBuild->SetText(text);
    QPointer<CSplashScreenEx> shown = fromBuild;
    ASSERT_TRUE(fromBuild->Show());
    EXPECT_EQ(shown->size(), live->size());
    EXPECT_EQ(shown->TextRect(), live->TextRect());
    EXPECT_EQ(shown->grab().toImage().convertToFormat(QImage::Format_RGB32),
              live->grab().toImage().convertToFormat(QImage::Format_RGB32));
    delete shown.data();
    delete live.data();
}

TEST(Splash, TheBuiltPictureFitsOnlyTheStartItWasDrawnFor)
{
    AppTestEnvironment env;
    const QString text = GetVersionText();
    const QString key = SplashPictureKey(text);
    const QStringList installed = QFontDatabase::families();
    QStringList lines = key.split(u'\n');
    const qsizetype faces = lines.indexOf(QStringLiteral("faces"));
    ASSERT_GT(faces, 0);
    ASSERT_EQ(lines.size(), faces + 3);
    const auto changed = [&lines](qsizetype line, const QString& to) {
        QStringList copy = lines;
        copy[line] = to;
        return copy.join(u'\n');
    };
    struct Case
    {
        const char* name;
        QString key;
        QString text;
        QStringList installed;
        bool fits;
    };
    const Case cases[] = {
        {"the same start", key, text, installed, true},
        {"another version text", key, QStringLiteral("Version 7  (build 1)"), installed, false},
        {"another title (a language library's)", changed(0, QStringLiteral("Designer KWVD")), text, installed, false},
        {"another resolution", changed(2, QStringLiteral("120.00")), text, installed, false},
        {"a high-density screen", changed(3, QStringLiteral("2.00")), text, installed, false},
        {"a 16-colour screen", changed(4, QStringLiteral("16")), text, installed, false},
        {"the text's face asked for by another name", changed(faces - 1, QStringLiteral("Other Sans")), text, installed,
         false},
        {"a face drawn in that is not installed", changed(faces + 1, QStringLiteral("No Such Face")), text, installed,
         false},
        {"no face installed", key, text, {}, false},
        {"no faces listed", lines.mid(0, faces + 1).join(u'\n'), text, installed, false},
        {"empty", QString(), text, installed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplashKeyFits(c.key, c.text, c.installed), c.fits);
    }
}

} // namespace
