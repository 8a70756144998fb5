// The pictures on the frame's toolbars: every button has one, in both sets;
// none is a letter; the element tools can be told apart by their pictures;
// the standard commands come from the desktop's icon theme.

#include "designer/shell/ToolbarPictures.h"
#include "designer/commands/CommandIds.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "platform/app/CommandRouter.h"
#include "tests/support/WindowPicture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>

namespace {

// A paint device that draws nothing and counts what it was asked to draw,
// text apart from every other shape.
class CountingEngine : public QPaintEngine
{
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++shapes; }
    void drawPath(const QPainterPath&) override { ++shapes; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++shapes; }
    void drawRects(const QRectF*, int) override { ++shapes; }
    void drawLines(const QLineF*, int) override { ++shapes; }
    void drawEllipse(const QRectF&) override { ++shapes; }
    void drawTextItem(const QPointF&, const QTextItem&) override { ++texts; }
    int shapes = 0;
    int texts = 0;
};

class CountingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const CountingEngine& Engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return kToolbarPictureSize;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable CountingEngine m_engine;
};

QImage Drawn(UINT command, BOOL highColour)
{
    QImage image(kToolbarPictureSize, kToolbarPictureSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DrawCommandPicture(painter, command, highColour);
    return image;
}

int CoveredPixels(const QImage& image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return covered;
}

class ToolbarPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWVDDesignerApp::Environment quiet;
        quiet.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_STUB_DIR)};
        app = std::make_unique<CWVDDesignerApp>(quiet);
        ASSERT_TRUE(app->InitInstance({QStringLiteral("/NoSplash")}));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (app)
            app->ExitInstance();
        app.reset();
    }

    // The commands of the buttons on the frame's two toolbars.
    std::vector<UINT> ButtonCommands() const
    {
        std::vector<UINT> ids;
        for (const QToolBar* bar : {frame->GetStandardBar(), frame->GetToolsBar()})
            for (const QAction* action : bar->actions())
                if (!action->isSeparator())
                    ids.push_back(CommandIdOf(action));
        return ids;
    }

    AppTestEnvironment env;
    std::unique_ptr<CWVDDesignerApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(ToolbarPictures, EveryButtonHasAPictureInBothSets)
{
    const std::vector<UINT> ids = ButtonCommands();
    ASSERT_EQ(ids.size(), 16u + 15u) << "the Standard and the Tools toolbar";
    for (const BOOL highColour : {TRUE, FALSE}) {
        SCOPED_TRACE(highColour ? "high colour" : "low colour");
        for (const UINT id : ids) {
            EXPECT_FALSE(CommandIcon(id, highColour).isNull()) << id;
            // The drawn set stands behind the theme: a desktop without one
            // still sees every picture.
            EXPECT_GT(CoveredPixels(Drawn(id, highColour)), 40) << id;
        }
    }
    for (const QToolBar* bar : {frame->GetStandardBar(), frame->GetToolsBar()}) {
        for (const QAction* action : bar->actions()) {
            if (!action->isSeparator()) {
                EXPECT_FALSE(action->icon().isNull()) << CommandIdOf(action);
            }
        }
    }
}

TEST_F(ToolbarPictures, NoPictureIsALetter)
{
    for (const UINT id : ButtonCommands()) {
        for (const BOOL highColour : {TRUE, FALSE}) {
            CountingDevice device;
            {
                QPainter painter(&device);
                ASSERT_TRUE(DrawCommandPicture(painter, id, highColour)) << id;
            }
            EXPECT_EQ(device.Engine().texts, 0) << "command " << id << " draws text";
            EXPECT_GT(device.Engine().shapes, 0) << id;
        }
    }
}

TEST_F(ToolbarPictures, TheElementToolsLookDifferent)
{
    const UINT tools[] = {ID_TOOL_SELECT,        ID_TOOL_SPOOLED_FILE, ID_TOOL_ERASER,      ID_TOOL_LOOP,
                          ID_TOOL_CONDITIONAL,   ID_TOOL_IMAGE,        ID_TOOL_STATIC_TEXT, ID_TOOL_EXIT_PARAMETER,
                          ID_TOOL_VARIABLE,      ID_TOOL_ADDRESS,      ID_TOOL_BARCODE,     ID_TOOL_XML_ELEMENT,
                          ID_TOOL_XML_ATTRIBUTE, ID_TOOL_XML_COMMENT,  ID_TOOL_LOCK};
    for (const BOOL highColour : {TRUE, FALSE}) {
        std::map<UINT, QImage> seen;
        for (const UINT a : tools) {
            const QImage image = Drawn(a, highColour);
            for (const auto& [b, other] : seen)
                EXPECT_NE(image, other) << a << " looks like " << b;
            seen.emplace(a, image);
        }
    }
    // The low-colour set is its own, not the other scaled down.
    for (const UINT id : tools)
        EXPECT_NE(Drawn(id, TRUE), Drawn(id, FALSE)) << id;
}

TEST_F(ToolbarPictures, StandardCommandsComeFromTheIconTheme)
{
    if (EnsureIconTheme().isEmpty())
        GTEST_SKIP() << "no icon theme installed (scripts/install-deps installs one)";
    const UINT standard[] = {ID_FILE_NEW,   ID_FILE_OPEN,  ID_FILE_SAVE,      ID_EDIT_CUT,       ID_EDIT_COPY,
                             ID_EDIT_PASTE, ID_FILE_PRINT, ID_VIEW_PREV_PAGE, ID_VIEW_NEXT_PAGE, ID_HELP};
    for (const UINT id : standard) {
        const QIcon icon = frame->GetAction(id)->icon();
        EXPECT_EQ(icon.name(), CommandThemeName(id)) << id;
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << id;
    }
    // The tools are ours in every theme.
    EXPECT_TRUE(frame->GetAction(ID_TOOL_LOOP)->icon().name().isEmpty());

    // The Windows 2000 look takes the low-colour set, drawn in full.
    frame->SetApplicationLook(ID_VIEW_APPLOOK_WIN_2000);
    EXPECT_TRUE(frame->GetAction(ID_FILE_NEW)->icon().name().isEmpty());
    EXPECT_EQ(frame->GetAction(ID_FILE_NEW)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
              Drawn(ID_FILE_NEW, FALSE));
}

TEST_F(ToolbarPictures, Screenshot)
{
    frame->resize(1000, 160);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    QImage sheet(2 * 15 * 20 + 8, 2 * 20 + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int column = 0;
    for (const UINT id : ButtonCommands()) {
        painter.drawPixmap(4 + column * 20, 4, CommandIcon(id, TRUE).pixmap(16, 16));
        painter.drawImage(4 + column * 20, 24, Drawn(id, FALSE));
        ++column;
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/toolbar-pictures.png")));
    const QImage shot = frame->grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/toolbars.png")));

    // Every button on the frame, inside it, with its picture drawn; a
    // disabled button looks otherwise than an enabled one, and blank is
    // neither.
    int buttons = 0;
    for (QToolBar* bar : {frame->GetStandardBar(), frame->GetToolsBar()}) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const UINT id = CommandIdOf(action);
            QWidget* button = bar->widgetForAction(action);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_TRUE(button->isVisible()) << id;
            const QRect place(button->mapTo(frame, QPoint(0, 0)), button->size());
            EXPECT_TRUE(frame->rect().contains(place)) << id;
            // Where the button puts its picture: in its middle, the bar's size.
            QRect picture(QPoint(0, 0), bar->iconSize());
            picture.moveCenter(place.center());
            EXPECT_TRUE(HasInk(shot, picture)) << id;
            const QImage enabled = action->icon().pixmap(16, 16, QIcon::Normal).toImage();
            const QImage disabled = action->icon().pixmap(16, 16, QIcon::Disabled).toImage();
            EXPECT_TRUE(HasInk(enabled, enabled.rect())) << id;
            EXPECT_TRUE(HasInk(disabled, disabled.rect())) << id;
            EXPECT_NE(enabled, disabled) << id;
            ++buttons;
        }
    }
    EXPECT_EQ(buttons, 16 + 15);
}

} // namespace
