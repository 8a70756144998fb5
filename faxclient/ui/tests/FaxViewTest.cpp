// The fax view offscreen: the display's size from the magnification, aspect
// and rotation, the 1-bit scaler and the core's turn, the page drawn, the
// commands and their enabling, panning and marking, copying, saving,
// printing to a PDF file, and the thumbnail window.

#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/FaxViewBitmap.h"
#include "faxclient/ui/ZoomDlg.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "faxclient/ui/tests/FaxViewTestSupport.h"
#include "platform/app/CmdUI.h"
#include "tests/support/ChooserChecks.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/WindowPicture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

#include <tiffio.h>

namespace {

using faxbitmap::DisplaySize;
using faxbitmap::IsBlack;
using faxbitmap::NewMonoBitmap;
using faxbitmap::RotateMono;
using faxbitmap::StretchMono;

int BlackPixels(const QImage& bitmap)
{
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            count += IsBlack(bitmap, x, y);
    return count;
}

TEST(FaxDisplaySize, MagnificationAspectFitAndRotation)
{
    struct Case
    {
        QSize page;
        int magnification;
        bool aspect;
        int rotation;
        int client;
        QSize shown;
    };
    const Case cases[] = {
        {{1728, 2000}, 50, false, 0, 500, {864, 2000}},
        {{1728, 2000}, 50, true, 0, 500, {864, 1000}},
        {{1728, 2000}, 0, true, 0, 900, {900, 1042}},
        {{1728, 2000}, 0, false, 0, 900, {900, 2000}},
        {{1728, 2000}, 100, false, 90, 500, {2000, 1728}},
        {{1728, 2000}, 50, true, 270, 500, {1000, 864}},
        {{1728, 2000}, 33, true, 180, 500, {570, 660}},
        // Large products stay in range: no height wraps round.
        {{1728, 65535}, 1000, true, 0, 500, {17280, 655350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magnification << " " << c.aspect << " " << c.rotation);
        EXPECT_EQ(DisplaySize(c.page, c.magnification, c.aspect, c.rotation, c.client), c.shown);
    }
}

TEST(FaxBitmap, ReductionKeepsOnePixelLinesAndEnlargingRepeatsPixels)
{
    QImage page = NewMonoBitmap(1728, 400);
    ASSERT_FALSE(page.isNull());
    for (int x = 0; x < 1728; ++x)
        page.setPixel(x, 201, 1); // a one-pixel row
    for (int y = 0; y < 400; ++y)
        page.setPixel(1003, y, 1); // a one-pixel column

    const QImage quarter = StretchMono(page, {432, 100});
    ASSERT_EQ(quarter.size(), QSize(432, 100));
    for (int x = 0; x < 432; ++x)
        EXPECT_TRUE(IsBlack(quarter, x, 50)) << x;
    for (int y = 0; y < 100; ++y)
        EXPECT_TRUE(IsBlack(quarter, 250, y)) << y;
    EXPECT_EQ(BlackPixels(quarter), 432 + 100 - 1);

    QImage dot = NewMonoBitmap(4, 4);
    dot.setPixel(1, 2, 1);
    const QImage doubled = StretchMono(dot, {8, 8});
    EXPECT_EQ(BlackPixels(doubled), 4);
    EXPECT_TRUE(IsBlack(doubled, 2, 4) && IsBlack(doubled, 3, 5));

    EXPECT_TRUE(NewMonoBitmap(200000, 200000).isNull()) << "too large to make";
    EXPECT_TRUE(StretchMono(page, {0, 10}).isNull());
}

TEST(FaxBitmap, CoreTurnMovesTheCornerAsAskedAndFourTurnsGiveThePageBack)
{
    ImagingToolkit toolkit(24);
    QImage page = NewMonoBitmap(40, 24);
    page.setPixel(0, 0, 1);
    page.setPixel(5, 3, 1);
    // 270 counter-clockwise is a quarter turn clockwise: top left to top right.
    const QImage clockwise = RotateMono(page, 270);
    ASSERT_EQ(clockwise.size(), QSize(24, 40));
    EXPECT_TRUE(IsBlack(clockwise, 23, 0));
    EXPECT_EQ(BlackPixels(clockwise), 2);
    const QImage counter = RotateMono(page, 90);
    ASSERT_EQ(counter.size(), QSize(24, 40));
    EXPECT_TRUE(IsBlack(counter, 0, 39));
    const QImage half = RotateMono(page, 180);
    EXPECT_TRUE(IsBlack(half, 39, 23));

    QImage back = page;
    for (int i = 0; i < 4; ++i)
        back = RotateMono(back, 270);
    EXPECT_EQ(back.size(), page.size());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            EXPECT_EQ(IsBlack(back, x, y), IsBlack(page, x, y)) << x << "," << y;
}

using FaxViewTest = FaxViewFixture;

TEST_F(FaxViewTest, NothingShownUntilTheFirstPageThenAShortPageIs300High)
{
    Open();
    EXPECT_TRUE(view->PageBitmap().isNull());
    EXPECT_EQ(view->PageSize(), QSize(1728, 2222));
    EXPECT_FALSE(Query(ID_FAX_FIT_TO_WINDOW).IsEnabled());
    EXPECT_FALSE(Query(ID_FILE_SAVE).IsEnabled());

    Stream(Page(2, "HHHH"));
    ASSERT_FALSE(view->PageBitmap().isNull());
    EXPECT_EQ(view->PageBitmap().size(), QSize(1728, 300));
    EXPECT_EQ(view->DisplayBitmap().size(), QSize(1728, 300));
    EXPECT_EQ(view->Font(0), (FaxFontDescription{36, 17, 400, false, false}));
    EXPECT_EQ(view->Font(2).cellWidth, 12);
    // Font 1 is the default: its cell of 20 times the margin of 6.
    EXPECT_EQ(view->LeftMargin(), 120);
    int firstColumn = 1728;
    int lastColumn = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 1728; ++x)
            if (IsBlack(view->PageBitmap(), x, y)) {
                firstColumn = std::min(firstColumn, x);
                lastColumn = std::max(lastColumn, x);
            }
    EXPECT_GE(firstColumn, 120);
    // Four characters in cells of 17 (font 0, the text's attributes).
    EXPECT_LT(lastColumn, 120 + 4 * 17);
    EXPECT_GT(lastColumn, 120 + 3 * 17);
    EXPECT_TRUE(Query(ID_FAX_FIT_TO_WINDOW).IsEnabled());
}

TEST_F(FaxViewTest, FormattedTextTakesItsFontWidthAndReverse)
{
    frame->Settings().DisplayFormattedText = 1;
    Open();
    CFaxDoc& fax = *document;
    QPainter painter;
    QImage scratch(10, 10, QImage::Format_Grayscale8);
    painter.begin(&scratch);
    // Width factor 2 (field value 1) on font 2: cells of 24; reverse is white on black.
    const WORD flags = kFaxFont2 | (1 << kFaxWidthShift) | kFaxReverse | kFaxBold;
    EXPECT_EQ(view->SetTextAttributes(painter, flags), flags);
    EXPECT_EQ(painter.background().color(), QColor(Qt::black));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::white));
    EXPECT_EQ(painter.backgroundMode(), Qt::OpaqueMode);
    EXPECT_TRUE(painter.font().bold());
    view->SetTextAttributes(painter, kFaxItalic | kFaxDoubleUnderline);
    EXPECT_TRUE(painter.font().italic());
    EXPECT_TRUE(painter.font().underline());
    EXPECT_EQ(painter.backgroundMode(), Qt::TransparentMode);
    painter.end();

    // A reversed run fills its cells black.
    Stream("#V1AB#V0\f");
    ASSERT_GE(fax.PageCount(), 1);
    int black = 0;
    for (int x = 120; x < 120 + 2 * 17; ++x)
        black += IsBlack(view->PageBitmap(), x, 2);
    EXPECT_GT(black, 20) << "the cells' background";
}

TEST_F(FaxViewTest, ZoomRotateAndFlipCommandsRedisplay)
{
    Open();
    Stream(Page(60)); // 60 lines of 36: 1728 x 2160
    ASSERT_EQ(view->PageSize(), QSize(1728, 2160));

    view->SetMagnification(50);
    view->UpdateDisplay();
    EXPECT_EQ(view->DisplaySize(), QSize(864, 2160));
    view->SetRetainAspect(true);
    view->UpdateDisplay();
    EXPECT_EQ(view->DisplaySize(), QSize(864, 1080));

    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_FIT_TO_WINDOW));
    const int client = view->viewport()->width();
    EXPECT_EQ(view->DisplaySize().width(), client);
    EXPECT_EQ(view->DisplaySize().height(), (2160 * client + 864) / 1728);

    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_FULL_SIZE));
    EXPECT_EQ(view->DisplaySize(), QSize(1728, 2160));

    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_ROTATE_90));
    EXPECT_EQ(view->Rotation(), 270);
    EXPECT_EQ(view->DisplaySize(), QSize(2160, 1728));
    // The page's first text, at its top left, is now at the top right.
    bool rightTop = false;
    for (int x = 2160 - 36; x < 2160 && !rightTop; ++x)
        for (int y = 120; y < 200 && !rightTop; ++y)
            rightTop = IsBlack(view->DisplayBitmap(), x, y);
    EXPECT_TRUE(rightTop);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_ROTATE_90));
    EXPECT_EQ(view->Rotation(), 0);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_FLIP));
    EXPECT_EQ(view->Rotation(), 180);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_FLIP));
    EXPECT_EQ(view->Rotation(), 0);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_ROTATE_270));
    EXPECT_EQ(view->Rotation(), 90);
    EXPECT_EQ(view->DisplaySize(), QSize(2160, 1728));
}

// A radio button of the open dialog clicked.
DialogAnswer::Step ClickRadio(int id)
{
    return [id](QWidget* dialog) { ClickOnText(RequireDialogControl<QRadioButton>(dialog, id)); };
}

TEST_F(FaxViewTest, ScaleTakesTheZoomDialogsChoiceAndCancelKeepsTheView)
{
    Open();
    Stream(Page(60));
    bool openedOnHundred = false;
    {
        dialogs.Forget();
        dialogs.Answer(
            DialogAnswer::Do(
                [&](QWidget* zoom) {
                    openedOnHundred = RequireDialogControl<QRadioButton>(zoom, CZoomDlg::ChoiceControl(5))->isChecked();
                },
                QStringLiteral("look"))
                .Then(ClickRadio(CZoomDlg::IDC_FIRST_PERCENT), QStringLiteral("25%"))
                .Then(
                    [](QWidget* zoom) {
                        QTest::mouseClick(RequireDialogControl<QCheckBox>(zoom, CZoomDlg::IDC_ASPECT), Qt::LeftButton);
                    },
                    QStringLiteral("Maintain aspect ratio"))
                .ThenButton(QStringLiteral("OK")));
        ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_SCALE));
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Zoom")});
        EXPECT_EQ(dialogs.Shown().front().buttons,
                  (QStringList{"25%", "33%", "50%", "66%", "75%", "100%", "125%", "150%", "175%", "200%", "Custom",
                               "Fit to Window", "Maintain aspect ratio", "OK", "Cancel"}));
    }
    EXPECT_TRUE(openedOnHundred);
    EXPECT_EQ(view->Magnification(), 25);
    EXPECT_TRUE(view->RetainAspect());
    EXPECT_EQ(view->DisplaySize(), QSize(432, 540));

    // Fit chosen, then Escape: the view stays at 25%.
    {
        dialogs.Forget();
        dialogs.Answer(
            DialogAnswer::Do(ClickRadio(CZoomDlg::IDC_FIT), QStringLiteral("Fit to Window")).ThenKey(Qt::Key_Escape));
        ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_SCALE));
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), 1);
    }
    EXPECT_EQ(view->Magnification(), 25);
    EXPECT_EQ(view->DisplaySize(), QSize(432, 540));

    // A custom value out of range: one box, the dialog stays, 300 then goes.
    {
        dialogs.Forget();
        dialogs
            .Answer(DialogAnswer::Do(
                        [](QWidget* zoom) {
                            auto* custom = RequireDialogControl<QLineEdit>(zoom, CZoomDlg::IDC_CUSTOM_PERCENT);
                            QTest::mouseClick(custom, Qt::LeftButton);
                            QTest::keyClick(custom, Qt::Key_A, Qt::ControlModifier);
                            QTest::keyClicks(custom, QStringLiteral("1001"));
                            QTest::keyClick(custom, Qt::Key_Return);
                            // The box has come and gone: the user types again.
                            QTest::keyClick(custom, Qt::Key_A, Qt::ControlModifier);
                            QTest::keyClicks(custom, QStringLiteral("300"));
                        },
                        QStringLiteral("1001, Enter, then 300"))
                        .ThenKey(Qt::Key_Return))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")));
        ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_SCALE));
        dialogs.Settle();
        EXPECT_EQ(dialogs.Texts().mid(1), QStringList{QStringLiteral("Please enter an integer between 0 and 1000.")});
    }
    EXPECT_EQ(view->Magnification(), 300);
}

TEST_F(FaxViewTest, ResizingAFittedViewFollowsTheWindow)
{
    frame->Settings().DefaultMagnification = 0;
    frame->Settings().RetainAspect = 1;
    Open();
    Stream(Page(60));
    const int before = view->DisplaySize().width();
    EXPECT_EQ(before, view->viewport()->width());
    window->resize(window->width() - 100, window->height());
    QApplication::processEvents();
    EXPECT_EQ(view->DisplaySize().width(), view->viewport()->width());
    EXPECT_LT(view->DisplaySize().width(), before);
}

TEST_F(FaxViewTest, ADisplayTooLargeToMakeLeavesTheViewBlankAndUsable)
{
    Open();
    Stream(Page(800)); // 28800 high
    ASSERT_EQ(view->PageSize(), QSize(1728, 28800));
    view->SetMagnification(1000);
    view->SetRetainAspect(true);
    view->UpdateDisplay();
    EXPECT_TRUE(view->DisplayBitmap().isNull());
    EXPECT_EQ(view->DisplaySize(), QSize(0, 0));
    for (UINT id :
         {ID_FAX_FIT_TO_WINDOW, ID_FAX_FULL_SIZE, ID_FAX_SCALE, ID_FAX_ROTATE_90, ID_FAX_COPY_ALL, ID_FILE_SAVE})
        EXPECT_TRUE(Query(id).IsEnabled()) << id;
    view->grab(); // paints nothing, breaks nothing
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_COPY_ALL));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_FULL_SIZE));
    EXPECT_EQ(view->DisplaySize(), QSize(1728, 28800));
}

TEST_F(FaxViewTest, PagesArriveAndThePageCommandsMoveBetweenThem)
{
    Open();
    view->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(view->PageCount(), 0);
    EXPECT_TRUE(frame->StatusPane(1)->text().isEmpty())
        << "a page count before any page came: " << frame->StatusPane(1)->text().toStdString();
    Stream(Page(3, "ONE"));
    EXPECT_EQ(view->PageCount(), 2) << "the page being received counts";
    Stream(Page(12, "TWO"));
    EndOfReplies();
    EXPECT_EQ(view->PageCount(), 2);
    view->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(frame->StatusPane(1)->text(), QStringLiteral(" Page 1 of 2"));
    EXPECT_EQ(frame->CurrentToolbarLayout(), ToolbarLayout::Fax);
    EXPECT_EQ(frame->MenuResource(), IDR_FAXTYPE);

    EXPECT_FALSE(Query(ID_FAX_PREVIOUS_PAGE).IsEnabled());
    EXPECT_TRUE(Query(ID_FAX_NEXT_PAGE).IsEnabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_NEXT_PAGE));
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_EQ(view->PageBitmap().height(), 12 * 36);
    EXPECT_EQ(frame->StatusPane(1)->text(), QStringLiteral(" Page 2 of 2"));
    EXPECT_FALSE(Query(ID_FAX_NEXT_PAGE).IsEnabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_PREVIOUS_PAGE));
    EXPECT_EQ(view->PageBitmap().height(), 300);
}

// Window, New Window on a fax received whole: the new view shows its first
// page and the thumbnail its outline at once, one cascade step on.
TEST_F(FaxViewTest, ASecondViewShowsThePageAndItsThumbnailAtOnce)
{
    Open();
    Stream(Page(3, "ONE"));
    Stream(Page(12, "TWO"));
    EndOfReplies();
    ASSERT_FALSE(view->PageBitmap().isNull());

    QMdiSubWindow* second = CreateFaxWindow(*document, *frame);
    ASSERT_NE(second, nullptr);
    second->show();
    frame->MdiArea()->setActiveSubWindow(second);
    QApplication::processEvents();
    auto* secondView = static_cast<CFaxView*>(second->widget());

    EXPECT_EQ(secondView->CurrentPage(), 0);
    EXPECT_EQ(secondView->PageBitmap().height(), 300);
    EXPECT_TRUE(secondView->PageBitmap() == view->PageBitmap()) << "the page drawn";
    EXPECT_EQ(thumbnail->AttachedView(), secondView);
    EXPECT_NE(thumbnail->Image(), nullptr);
    EXPECT_FALSE(thumbnail->ViewRect().isEmpty());
    const int step = second->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, second);
    EXPECT_EQ(second->x(), window->x() + step);
    EXPECT_EQ(second->y(), window->y() + step);
    delete second;
}

struct EmptyFaxCase
{
    const char* name;
    QByteArray streamed; // what the host sends before its end of replies
};

class FaxWithNoPages : public FaxViewFixture, public ::testing::WithParamInterface<EmptyFaxCase>
{};

// The host ends the image without a line on any page: the window says so,
// in every view of it, and no blank page poses as the fax.
TEST_P(FaxWithNoPages, SaysSoInItsWindowsAndOffersNoPageCommands)
{
    Open();
    if (!GetParam().streamed.isEmpty())
        Stream(GetParam().streamed);
    const auto said = [](CFaxView* shown) {
        QApplication::processEvents();
        return HasInk(shown->viewport()->grab().toImage(), shown->viewport()->rect());
    };
    EXPECT_FALSE(said(view)) << "a word before the host has ended";

    EndOfReplies();
    EXPECT_TRUE(view->PageBitmap().isNull()) << "a blank page was drawn";
    EXPECT_TRUE(said(view));
    EXPECT_EQ(view->NoPagesShown(), QStringLiteral("This fax has no pages."));
    EXPECT_TRUE(frame->StatusPane(1)->text().isEmpty()) << frame->StatusPane(1)->text().toStdString();
    for (const UINT id : {ID_FILE_SAVE, ID_FAX_FIT_TO_WINDOW, ID_FAX_NEXT_PAGE, ID_FAX_ROTATE_90})
        EXPECT_FALSE(Query(id).IsEnabled()) << id;
    EXPECT_FALSE(thumbnail->isVisible()) << "an empty thumbnail";

    QMdiSubWindow* second = CreateFaxWindow(*document, *frame);
    ASSERT_NE(second, nullptr);
    second->show();
    frame->MdiArea()->setActiveSubWindow(second);
    auto* secondView = static_cast<CFaxView*>(second->widget());
    EXPECT_TRUE(secondView->PageBitmap().isNull());
    EXPECT_TRUE(said(secondView));
    EXPECT_FALSE(thumbnail->isVisible()) << "an empty thumbnail beside the second window";
    delete second;
}

// The answer broke off before the first page: the window says the pages
// did not come, not that the fax has none.
TEST_F(FaxViewTest, AFaxCutBeforeItsFirstPageSaysItsPagesDidNotArrive)
{
    Open();
    document->OnRequestFault(kHostFaxPages, "ABC123", false);
    EndOfReplies();
    QApplication::processEvents();
    EXPECT_TRUE(view->PageBitmap().isNull());
    EXPECT_EQ(view->NoPagesShown(), QStringLiteral("The pages of this fax did not arrive."));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("(not complete)")))
        << window->windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hosts, FaxWithNoPages,
                         ::testing::Values(EmptyFaxCase{"EndsAtOnce", {}}, EmptyFaxCase{"OnlyAFormFeed", "\f"}),
                         NamedByRow);

TEST_F(FaxViewTest, LeftButtonPansTwiceTheMovementAndRightButtonMarksForCopy)
{
    Open();
    Stream(Page(80));
    view->ScrollTo({100, 200});
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(200, 200));
    QMouseEvent move(QEvent::MouseMove, QPointF(190, 180), port->mapToGlobal(QPointF(190, 180)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(190, 180));
    EXPECT_EQ(view->ScrollPosition(), QPoint(120, 240));

    EXPECT_FALSE(Query(ID_EDIT_COPY).IsEnabled());
    QTest::mousePress(port, Qt::RightButton, {}, QPoint(50, 60));
    QMouseEvent mark(QEvent::MouseMove, QPointF(10, 20), port->mapToGlobal(QPointF(10, 20)), Qt::NoButton,
                     Qt::RightButton, {});
    QApplication::sendEvent(port, &mark);
    EXPECT_EQ(view->Selection(), QRect(QPoint(130, 260), QPoint(170, 300)));
    EXPECT_TRUE(Query(ID_EDIT_COPY).IsEnabled());
    SaveScreenshot(frame.get(), QStringLiteral("fax-view-selection.png"));

    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_COPY));
    const QImage part = QApplication::clipboard()->image();
    EXPECT_EQ(part.size(), view->Selection().size());
    EXPECT_EQ(part.depth(), 1);

    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_COPY_ALL));
    EXPECT_TRUE(view->Selection().isEmpty());
    const QImage whole = QApplication::clipboard()->image();
    EXPECT_EQ(whole.size(), view->DisplaySize());
    EXPECT_EQ(whole.depth(), 1);
    EXPECT_EQ(BlackPixels(whole), BlackPixels(view->DisplayBitmap()));
}

// The pages of a TIFF file as libtiff reads them: width, height and black pixels.
struct TiffPage
{
    int width = 0;
    int height = 0;
    int black = 0;
    friend bool operator==(const TiffPage&, const TiffPage&) = default;
};

std::vector<TiffPage> ReadTiffPages(const QString& path)
{
    std::vector<TiffPage> pages;
    TIFF* tif = TIFFOpen(path.toUtf8().constData(), "r");
    if (tif == nullptr)
        return pages;
    do {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint16_t photometric = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
        TiffPage page{static_cast<int>(width), static_cast<int>(height), 0};
        for (std::uint32_t y = 0; y < height; ++y) {
            TIFFReadScanline(tif, row.data(), y, 0);
            for (std::uint32_t x = 0; x < width; ++x) {
                const bool set = (row[x / 8] & (0x80 >> (x % 8))) != 0;
                page.black += photometric == PHOTOMETRIC_MINISWHITE ? set : !set;
            }
        }
        pages.push_back(page);
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

class FaxViewSaveTest : public FaxViewFixture
{
protected:
    // Save, answered in the real chooser; then answers to what follows.
    void Save(const QString& path, const char* pattern, std::initializer_list<DialogAnswer> after = {})
    {
        dialogs.Answer(SaveAsType(path, pattern));
        for (const DialogAnswer& answer : after)
            dialogs.Answer(answer);
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
        dialogs.Settle();
    }

    // The boxes shown, without the choosers.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const ShownDialog& shown : dialogs.Shown())
            if (shown.kind == QLatin1String("QMessageBox"))
                texts << shown.text;
        return texts;
    }

    void OpenTwoPages()
    {
        Open();
        Stream(Page(3, "FIRST PAGE"));
        Stream(Page(20, "SECOND"));
        EndOfReplies();
        ASSERT_EQ(view->PageCount(), 2);
    }

    QTemporaryDir folder;
};

TEST_F(FaxViewSaveTest, TiffHoldsEveryPageAndPngTheCurrentOne)
{
    OpenTwoPages();
    const int firstBlack = BlackPixels(view->PageBitmap());
    const QString tiff = folder.filePath(QStringLiteral("fax.tif"));
    Save(tiff, "*.tif");
    const std::vector<TiffPage> pages = ReadTiffPages(tiff);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (TiffPage{1728, 300, firstBlack}));
    EXPECT_EQ(pages[1].height, 20 * 36);
    EXPECT_GT(pages[1].black, 0);
    EXPECT_EQ(view->CurrentPage(), 0);
    EXPECT_EQ(BlackPixels(view->PageBitmap()), firstBlack) << "the page shown is drawn again";

    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_NEXT_PAGE));
    const QString png = folder.filePath(QStringLiteral("page.png"));
    Save(png, "*.png");
    const QImage saved(png);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(1728, 20 * 36));
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_EQ(dialogs.Count(), 2) << "the two choosers and no box";
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(u'|').toStdString();
}

// The fax window's Save chooser as a user reads it: the title of a save
// chooser, the image types, every detail column whole, in the folder saved to last and again after a folder that
// is not there was refused.
TEST_F(FaxViewSaveTest, SaveChooserCanBeReadEachTimeItComes)
{
    OpenTwoPages();
    Save(folder.filePath(QStringLiteral("fax.tif")), "*.tif");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Archive")));
    for (const auto& [name, bytes] :
         {std::pair{"INVOICE.WVD", 21000}, std::pair{"INVOICE.JVX", 1536000}, std::pair{"fax.dir", 4096}}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(bytes));
    }
    const auto readable = [](const char* showing) {
        return [showing](QWidget* dialog) {
            SCOPED_TRACE(showing);
            auto* chooser = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(chooser, nullptr);
            // The first image type shows the subfolder at least.
            ExpectChooserReadable(chooser, 1);
        };
    };
    const QString missing = folder.filePath(QStringLiteral("missing/fax.tif"));
    const int before = dialogs.Count();
    dialogs
        .Answer(DialogAnswer::Do(
            [&](QWidget* d) {
                readable("first showing")(d);
                DialogAnswer::ChooseFile(missing).Run(d);
            },
            QStringLiteral("check, choose a missing folder")))
        .Answer(DialogAnswer::Button(QStringLiteral("OK")))
        .Answer(DialogAnswer::Do(
            [&](QWidget* d) {
                readable("after the refusal")(d);
                QTest::keyClick(d, Qt::Key_Escape);
            },
            QStringLiteral("check, cancel")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    dialogs.Settle();
    const std::vector<ShownDialog> shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), size_t(before) + 3);
    for (const size_t at : {size_t(before), size_t(before) + 2}) {
        EXPECT_EQ(shown[at].kind, QStringLiteral("QFileDialog"));
        EXPECT_EQ(shown[at].title.toStdString(), "Save As");
        EXPECT_TRUE(shown[at].nameFilters.contains(QStringLiteral("Tag Image File Format (*.tif)")))
            << shown[at].nameFilters.join(u'|').toStdString();
        EXPECT_EQ(QDir(shown[at].folder), QDir(folder.path()));
    }
}

TEST_F(FaxViewSaveTest, SaveOffersTheRefAndPageInTheFolderSavedToLastAndAddsTheTypesExtension)
{
    OpenTwoPages();
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_NEXT_PAGE));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString firstFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();

    // A name without an extension gets the one of the type chosen.
    Save(folder.filePath(QStringLiteral("second")), "*.png");
    ASSERT_EQ(dialogs.Count(), 1);
    const ShownDialog first = dialogs.Shown().back();
    EXPECT_EQ(first.kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(first.fileName, QStringLiteral("ABC123-2"));
    EXPECT_EQ(QDir(first.folder), QDir(firstFolder));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("second.png"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("second"))));

    // The next save starts where the last one went.
    Save(folder.filePath(QStringLiteral("again.tif")), "*.tif");
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(QDir(dialogs.Shown().back().folder), QDir(folder.path()));
}

struct TypedNameCase
{
    const char* typed;    // the name typed in the chooser
    const char* listType; // the type chosen in its list
    const char* written;  // the file written
    int pages;            // its pages; 0 for a one-page image Qt reads
};

// A typed extension of a type the client writes is the file's type,
// whatever the list says; a name without one gets the list's. The saves go
// one after the other into one folder, as a user's would.
TEST_F(FaxViewSaveTest, ATypedExtensionOfATypeTheClientWritesGivesTheFilesType)
{
    const TypedNameCase cases[] = {
        {"x.png", "*.tif", "x.png", 0},     {"y.PNG", "*.tif", "y.PNG", 0},       {"z.tif", "*.png", "z.tif", 2},
        {"w.tiff", "*.png", "w.tiff", 2},   {"v", "*.tif", "v.tif", 2},           {"u.v2", "*.tif", "u.v2", 2},
        {"t.jpg", "*.tif", "t.jpg.tif", 2}, {"s.JPEG", "*.png", "s.JPEG.png", 0},
    };
    OpenTwoPages();
    QStringList expected;
    for (const TypedNameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Save(folder.filePath(QString::fromLatin1(c.typed)), c.listType);
        expected << QString::fromLatin1(c.written);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), [&] {
            QStringList sorted = expected;
            sorted.sort();
            return sorted;
        }());
        const QString written = folder.filePath(QString::fromLatin1(c.written));
        if (c.pages > 0) {
            EXPECT_EQ(ReadTiffPages(written).size(), static_cast<std::size_t>(c.pages));
        } else {
            const QImage image(written);
            EXPECT_FALSE(image.isNull()) << "not an image of its extension's type";
            EXPECT_EQ(image.size(), QSize(1728, 300));
        }
    }
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(u'|').toStdString();
}

// The toolkit's bar in pane 0 goes when the save is done, though the page's
// rows end short of the filter's last report.
TEST_F(FaxViewSaveTest, APngSaveLeavesNoBarInPaneZero)
{
    toolkit.SetProgressCallback(&ToolkitProgressCallback);
    // Lines 43 pixels apart: the page's rows are no multiple of what the
    // filter reports after.
    frame->Settings().LinesPerInch = 5;
    OpenTwoPages();
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_NEXT_PAGE));
    ASSERT_NE(view->PageBitmap().height() % 12, 0) << view->PageBitmap().height();
    QLabel* pane = frame->StatusPane(0);
    ASSERT_GT(pane->width(), 20);
    Save(folder.filePath(QStringLiteral("page.png")), "*.png");
    ASSERT_TRUE(QFile::exists(folder.filePath(QStringLiteral("page.png"))));
    const QImage shot = pane->grab().toImage();
    const int middle = shot.height() / 2;
    for (int x = 1; x < shot.width() - 1; x += 4)
        ASSERT_NE(shot.pixel(x, middle) & 0xFFFFFF, 0u) << "black at " << x;
}

TEST_F(FaxViewSaveTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    OpenTwoPages();
    const QString target = folder.filePath(QStringLiteral("old.tif"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older fax");
    }
    // A read-only target is not replaced: the user agrees to replace it,
    // and is told it could not be.
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    Save(target, "*.tif",
         {DialogAnswer::Button(QStringLiteral("Yes")).ForText(QStringLiteral("already exists")),
          DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("could not be saved"))});
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an older fax"));
    ASSERT_EQ(BoxTexts().size(), 2) << BoxTexts().join(u'|').toStdString();
    EXPECT_EQ(BoxTexts().back(), QStringLiteral("The fax could not be saved as %1.").arg(target));
    EXPECT_EQ(dialogs.Shown().back().icon, QMessageBox::Warning);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.tif")});
}

TEST_F(FaxViewSaveTest, TwoPagesPrintToAPdfFileAndTheShownPageStays)
{
    OpenTwoPages();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = folder.filePath(QStringLiteral("fax.pdf"));
    printer.setOutputFileName(pdf);
    view->PrintPages(printer, false);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
    EXPECT_EQ(view->CurrentPage(), 0);
    EXPECT_EQ(view->PageBitmap().height(), 300);
}

// With the queue window filling the area, a new fax window still lies wholly
// inside it, one cascade step from the corner.
TEST_F(FaxViewTest, AFaxOpenedWhileTheQueueFillsTheAreaLiesInsideIt)
{
    // As the queue fits itself: the area's height, as wide as its columns.
    QMdiSubWindow* queue = frame->MdiArea()->addSubWindow(new QWidget);
    queue->show();
    const QRect area = frame->MdiArea()->viewport()->rect();
    queue->setGeometry(0, 0, 485, area.height() - 4);
    Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(area.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
    EXPECT_GT(window->x(), 0);
    EXPECT_EQ(window->x(), window->y());
    EXPECT_EQ(window->size(), area.size() * 3 / 4);
    delete queue;
}

TEST_F(FaxViewTest, ThumbnailFollowsTheViewAndADragScrollsIt)
{
    // Lines of 11 pixels: 202 of them make a page 2222 high.
    frame->Settings().LinesPerInch = 19;
    Open();
    Stream(Page(202, "THUMBNAIL PAGE WITH SOME TEXT ON IT"));
    ASSERT_EQ(view->DisplaySize(), QSize(1728, 2222));
    ASSERT_EQ(thumbnail->AttachedView(), view);
    EXPECT_EQ(thumbnail->ThumbnailSize(), QSize(156, 200));
    EXPECT_EQ(thumbnail->size(), QSize(156, 200));
    EXPECT_TRUE(thumbnail->isVisible());
    EXPECT_EQ(thumbnail->windowTitle(), QStringLiteral("Thumbnail"));
    ASSERT_NE(thumbnail->Image(), nullptr);
    EXPECT_EQ(thumbnail->Image()->Width(), 156);

    const QRect outline = thumbnail->ViewRect();
    EXPECT_EQ(outline.topLeft(), QPoint(0, 0));
    QTest::mousePress(thumbnail, Qt::LeftButton, {}, outline.center());
    EXPECT_TRUE(thumbnail->IsDragging());
    QMouseEvent drag(QEvent::MouseMove, QPointF(outline.center() + QPoint(10, 20)),
                     thumbnail->mapToGlobal(QPointF(outline.center() + QPoint(10, 20))), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(thumbnail, &drag);
    QTest::mouseRelease(thumbnail, Qt::LeftButton, {}, outline.center() + QPoint(10, 20));
    EXPECT_FALSE(thumbnail->IsDragging());
    EXPECT_NEAR(view->ScrollPosition().x(), 10 * 1728 / 156, 2);
    EXPECT_NEAR(view->ScrollPosition().y(), 20 * 2222 / 200, 2);
    EXPECT_EQ(thumbnail->ViewRect().topLeft(), outline.topLeft() + QPoint(10, 20));

    SaveScreenshot(frame.get(), QStringLiteral("fax-view.png"));
    SaveScreenshot(thumbnail, QStringLiteral("fax-thumbnail.png"));

    // Show Thumbnail hides and shows it, with its check mark.
    EXPECT_EQ(Query(ID_FAX_THUMBNAIL).GetCheck(), std::optional<int>(1));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_THUMBNAIL));
    EXPECT_FALSE(thumbnail->isVisible());
    EXPECT_EQ(Query(ID_FAX_THUMBNAIL).GetCheck(), std::optional<int>(0));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_THUMBNAIL));
    EXPECT_TRUE(thumbnail->isVisible());

    // Another window active: the frame's update pass hides it; the fax
    // view active again shows it.
    QMdiSubWindow* other = frame->MdiArea()->addSubWindow(new QWidget);
    other->show();
    frame->MdiArea()->setActiveSubWindow(other);
    frame->UpdateCommandUI();
    EXPECT_FALSE(thumbnail->isVisible());
    frame->MdiArea()->setActiveSubWindow(window);
    EXPECT_TRUE(thumbnail->isVisible());
    delete other;

    // The view gone, the thumbnail lets it go and hides.
    delete window;
    window = nullptr;
    EXPECT_EQ(thumbnail->AttachedView(), nullptr);
    EXPECT_FALSE(thumbnail->isVisible());
    EXPECT_EQ(thumbnail->ThumbnailSize(), QSize(200, 200));
}

} // namespace
