#pragma once
// CFaxView, the view of a fax document (CFaxDoc): one page at a time, drawn
// once into a 1-bit page bitmap as wide as a fax page (1728 pixels) and at
// least 300 high, then turned and scaled into the display bitmap the window
// scrolls over. Zooming, turning, scrolling, the thumbnail and painting reuse
// those two bitmaps; a page is drawn again only when the page shown changes
// or completes.
//
// Text is drawn in three fixed-pitch fonts, each character in a cell of its
// own (17, 20 and 12 pixels, times the width factor of its flags). The view
// copies the display or a part marked with the right button to the clipboard,
// pans with the left button, saves the fax through the imaging toolkit and
// prints it. It drives the frame's page indicator, its fax toolbar and the
// floating thumbnail window.
//
// A display bitmap that cannot be made (a long page at a large
// magnification) leaves the view blank; every command stays usable.

#include "faxclient/FaxDoc.h"
#include "faxclient/ui/MainFrame.h"
#include "platform/app/CmdTarget.h"
#include "platform/framework/View.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QPointer>

#include <array>

class CThumbnailWnd;
struct ToolkitSaveChoice;
class QMdiSubWindow;
class QPainter;
class QPrinter;

// A font of the page as the view describes it: pixel heights and widths.
struct FaxFontDescription
{
    int height = 0;
    int cellWidth = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FaxFontDescription&, const FaxFontDescription&) = default;
};

class CFaxView : public QAbstractScrollArea, public CView, public CCmdTarget, public CClientViewKind
{
public:
    static constexpr int kPageWidth = 1728;
    static constexpr int kFirstPageHeight = 2222;
    static constexpr int kLeastPageHeight = 300;
    static constexpr std::array<int, 3> kCellWidths = {17, 20, 12};
    // The face of the page's fixed-pitch text.
    static constexpr char kFaceName[] = "Liberation Mono";

    explicit CFaxView(CMainFrame& frame, QWidget* parent = nullptr);
    ~CFaxView() override;

    CFaxDoc* Document() const { return static_cast<CFaxDoc*>(GetDocument()); }
    ToolbarLayout ViewLayout() const override { return ToolbarLayout::Fax; }

    void OnInitialUpdate();
    using CCmdTarget::OnUpdate;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnPageComplete(int page);
    void OnEndOfImage();
    // A reply of the fax was lost: the page count unknown, the title says so.
    void ShowCut();
    // The view's window became the active one.
    void OnActivateView(bool activating);

    // Draws the current page into the page bitmap; then the display.
    void RenderPage(bool displayUpdate);
    // The page bitmap turned and scaled into the display bitmap.
    void UpdateDisplay();
    // The attributes of flags on painter: the font, its cell width and the
    // colours. Returns flags.
    WORD SetTextAttributes(QPainter& painter, WORD flags);

    // ---- commands
    void OnFitToWindow();
    void OnFullSize();
    void OnScale();
    // Adds degrees to the rotation (less 360 from 360 on) and redisplays.
    void Rotate(int degrees);
    void OnPreviousPage();
    void OnNextPage();
    void OnEditCopy();
    void OnCopyAll();
    void OnFileSave();
    // The chooser of Save starts in the folder saved to last in this run,
    // else the user's documents folder, and offers the Ref and page shown.
    static QString SaveFolder();
    QString SuggestedSaveName() const;
    void OnFilePrint();
    void OnFilePrintPreview();
    // The printer's page range (all pages when it names none), as printing
    // and preview print it; the current page is put back afterwards.
    void PrintPages(QPrinter& printer, bool preview);

    // ---- state, for the thumbnail and the tests
    const QImage& PageBitmap() const { return m_pageBitmap; }
    const QImage& DisplayBitmap() const { return m_displayBitmap; }
    QSize PageSize() const { return {m_pageWidth, m_pageHeight}; }
    QSize DisplaySize() const { return {m_displayWidth, m_displayHeight}; }
    QPoint ScrollPosition() const;
    void ScrollTo(QPoint position);
    int Magnification() const { return m_magnification; }
    void SetMagnification(int magnification) { m_magnification = magnification; }
    bool RetainAspect() const { return m_retainAspect; }
    void SetRetainAspect(bool retain) { m_retainAspect = retain; }
    int Rotation() const { return m_rotation; }
    int CurrentPage() const { return m_currentPage; }
    int PageCount() const { return m_pageCount; }
    int LineHeight() const { return m_lineHeight; }
    int LeftMargin() const { return m_leftMargin; }
    const FaxFontDescription& Font(int index) const { return m_fonts[static_cast<std::size_t>(index)]; }
    QRect Selection() const { return m_selection; }
    CThumbnailWnd* Thumbnail() const;
    // What the window says of a fax the host holds no page of.
    // cut: the host's answer broke off before any page came.
    static QString NoPagesText(bool cut)
    {
        return cut ? QStringLiteral("The pages of this fax did not arrive.") : QStringLiteral("This fax has no pages.");
    }
    bool ShowsNoPages() const { return m_noPages; }
    // The words the window shows in place of pages (empty while it shows
    // none).
    QString NoPagesShown() const;
    // The font of a description with the view's face.
    static QFont MakeFont(const FaxFontDescription& description);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QString& LastSaveFolder();
    void RegisterCommands();
    void BuildFonts(int linesPerInch);
    void SetScrollSizes();
    void ShowPageIndicator();
    void ShowNoPages();
    // The type of a typed extension the toolkit writes wins over the list's.
    static void TakeTypedExtension(ToolkitSaveChoice& choice);
    void EraseSelection();
    void OnPrint(QPainter& painter, QPrinter& printer, int page, bool preview);
    QMdiSubWindow* SubWindow() const;
    bool HasPage() const { return !m_pageBitmap.isNull(); }
    // Its first page complete: a page after it begun, or the image ended.
    static bool FirstPageReceived(CFaxDoc& document);

    QPointer<CMainFrame> m_frame;
    QImage m_pageBitmap;
    QImage m_displayBitmap;
    int m_pageWidth = kPageWidth;
    int m_pageHeight = kFirstPageHeight;
    int m_displayWidth = kPageWidth;
    int m_displayHeight = kFirstPageHeight;
    int m_magnification = 100;
    bool m_retainAspect = false;
    int m_rotation = 0;
    std::array<FaxFontDescription, 3> m_fonts{};
    COLORREF m_enabledTextColour = 0;
    COLORREF m_disabledTextColour = 0;
    bool m_displayFormattedText = false;
    bool m_displayControlChars = false;
    QPoint m_lastMouse;
    bool m_wider = false;
    bool m_taller = false;
    int m_currentPage = 0;
    int m_pageCount = 0;
    int m_printingPage = 0;
    int m_lineHeight = 36;
    int m_leftMargin = 0;
    int m_defaultFont = 1;
    // The cell width of the attributes in force.
    int m_cellWidth = 0;
    QRect m_selection;
    QPoint m_anchor;
    bool m_updating = false;
    bool m_noPages = false;
};

// The fax window's title: its key, and whether it was cut.
QString FaxWindowTitle(const CFaxDoc& fax);
// The fax template's window: a child window of frame's MDI area holding a
// new view of document, made and first updated. Null when document is no fax.
QMdiSubWindow* CreateFaxWindow(CDocument& document, CMainFrame& frame);
