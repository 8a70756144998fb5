#include "faxclient/ui/FaxView.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/FaxViewBitmap.h"
#include "faxclient/ui/ThumbnailWnd.h"
#include "faxclient/ui/ZoomDlg.h"
#include "platform/app/CmdUI.h"
#include "platform/app/Printing.h"
#include "platform/app/imaging/ToolkitImage.h"
#include "platform/app/imaging/ToolkitPageSave.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

QColor FromColourRef(COLORREF colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The printed height of a page: as wide as the printable area, as high as
// the page's proportions on a fax (its lines a little taller than its
// columns are wide), never below the printable area.
int PrintedHeight(double resolutionRatio, int printableWidth, int printableHeight, int pageHeight)
{
    const double height = resolutionRatio * (double(printableWidth) / CFaxView::kPageWidth) * 1.0245098 * pageHeight;
    return static_cast<int>(std::min<double>(printableHeight, std::floor(height)));
}

} // namespace

CFaxView::CFaxView(CMainFrame& frame, QWidget* parent) : QAbstractScrollArea(parent), m_frame(&frame)
{
    setObjectName(QStringLiteral("FaxView"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    if (QMdiArea* area = frame.MdiArea()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
            if (window != nullptr && window == SubWindow())
                OnActivateView(true);
        });
    }
    RegisterCommands();
}

CFaxView::~CFaxView()
{
    if (CThumbnailWnd* thumbnail = Thumbnail())
        thumbnail->Detach(this);
    if (m_frame != nullptr) {
        m_frame->SetToolbarForView(this, false);
        // A window closed while it had the focus gets no focus-out.
        m_frame->ForgetPageIndicator(this);
    }
    if (CDocument* document = GetDocument())
        document->RemoveView(this);
}

CThumbnailWnd* CFaxView::Thumbnail() const
{
    return m_frame != nullptr ? dynamic_cast<CThumbnailWnd*>(m_frame->ThumbnailWindow()) : nullptr;
}

QMdiSubWindow* CFaxView::SubWindow() const
{
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* window = qobject_cast<QMdiSubWindow*>(up))
            return window;
    return nullptr;
}

// ---------------------------------------------------------------- set-up

void CFaxView::BuildFonts(int linesPerInch)
{
    const int height = 216 / std::max(linesPerInch, 1);
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        m_fonts[i] = FaxFontDescription{height, kCellWidths[i], 400, false, false};
}

QFont CFaxView::MakeFont(const FaxFontDescription& description)
{
    QFont font(QString::fromLatin1(kFaceName));
    font.setStyleHint(QFont::Monospace, QFont::PreferBitmap);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPixelSize(std::max(description.height, 1));
    // The height is the character cell's, leading included, as the page's
    // lines are spaced by it.
    const int cell = QFontMetrics(font).height();
    if (cell > description.height && description.height > 1)
        font.setPixelSize(std::max(1, description.height * description.height / cell));
    font.setWeight(description.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    return font;
}

void CFaxView::OnInitialUpdate()
{
    m_pageWidth = kPageWidth;
    m_pageHeight = kFirstPageHeight;
    m_displayWidth = kPageWidth;
    m_displayHeight = kFirstPageHeight;
    m_selection = QRect();
    m_currentPage = 0;
    m_pageBitmap = QImage();
    m_displayBitmap = QImage();
    if (m_frame != nullptr) {
        const ClientSettings& settings = m_frame->Settings();
        BuildFonts(settings.LinesPerInch);
        m_enabledTextColour = static_cast<COLORREF>(settings.EnabledTextClr);
        m_disabledTextColour = static_cast<COLORREF>(settings.DisabledTextClr);
        m_displayFormattedText = settings.DisplayFormattedText != 0;
        m_displayControlChars = settings.DisplayTextControlChars != 0;
        m_magnification = std::clamp(settings.DefaultMagnification, 0, CZoomDlg::kMaxCustomPercent);
        m_retainAspect = settings.RetainAspect != 0;
        m_rotation = settings.DefaultRotation;
        m_defaultFont = settings.DefaultFont;
    } else {
        BuildFonts(6);
    }
    const int margin = m_frame != nullptr ? m_frame->Settings().Margin : 0;
    if (CFaxDoc* document = Document()) {
        // No page count while the first page is still awaited.
        m_pageCount = FirstPageReceived(*document) ? document->PageCount() : 0;
        m_lineHeight = document->LineHeight();
    }
    const FaxFontDescription& font = m_fonts[m_defaultFont == 0 ? 0 : m_defaultFont == 2 ? 2 : 1];
    m_leftMargin = margin * font.cellWidth;
    const int textHeight = QFontMetrics(MakeFont(font)).height();
    if (textHeight > m_lineHeight) {
        m_lineHeight = textHeight;
        if (CFaxDoc* document = Document())
            document->RaiseLineHeight(textHeight);
    }
    SetScrollSizes();
    if (m_frame != nullptr && m_frame->Settings().MaxNewImage != 0)
        if (QMdiSubWindow* window = SubWindow())
            window->showMaximized();
    // A later view of a fax already received shows its first page at once,
    // as the first view did when the page came.
    CFaxDoc* document = Document();
    if (document != nullptr && document->EndedWithoutPages())
        ShowNoPages();
    else if (document != nullptr && FirstPageReceived(*document))
        RenderPage(true);
    else
        OnUpdate(nullptr, 0, nullptr);
}

bool CFaxView::FirstPageReceived(CFaxDoc& document)
{
    return document.ReceivingPage() > 0 || (!document.RequestOutstanding() && document.GetFirstMember(0) != nullptr);
}

void CFaxView::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    switch (hint) {
    case FaxDocHint::PageComplete:
        if (const auto* page = dynamic_cast<const CFaxPageHint*>(hintObject))
            OnPageComplete(page->page);
        return;
    case FaxDocHint::EndOfImage:
        OnEndOfImage();
        return;
    case FaxDocHint::Cut:
        ShowCut();
        return;
    case FaxDocHint::Activate:
        if (QMdiSubWindow* window = SubWindow(); window != nullptr && m_frame != nullptr)
            m_frame->MdiArea()->setActiveSubWindow(window);
        return;
    default:
        UpdateDisplay();
        return;
    }
}

void CFaxView::OnPageComplete(int page)
{
    if (CFaxDoc* document = Document())
        m_pageCount = document->PageCount();
    ShowPageIndicator();
    if (page == m_currentPage)
        RenderPage(true);
}

void CFaxView::OnEndOfImage()
{
    CFaxDoc* document = Document();
    if (document != nullptr && document->EndedWithoutPages()) {
        ShowNoPages();
        return;
    }
    if (document != nullptr)
        m_pageCount = document->PageCount();
    ShowPageIndicator();
    if (!HasPage())
        RenderPage(true);
}

void CFaxView::ShowCut()
{
    ShowPageIndicator();
    if (QMdiSubWindow* window = SubWindow(); window != nullptr && Document() != nullptr)
        window->setWindowTitle(FaxWindowTitle(*Document()));
}

void CFaxView::OnActivateView(bool activating)
{
    if (!activating)
        return;
    if (CThumbnailWnd* thumbnail = Thumbnail())
        thumbnail->Attach(this, true);
}

void CFaxView::ShowPageIndicator()
{
    if (m_frame != nullptr)
        m_frame->SetPageIndicator(static_cast<WORD>(m_pageCount > 0 ? m_currentPage + 1 : 0),
                                  static_cast<WORD>(m_pageCount), Document() == nullptr || !Document()->IsCut(), this);
}

void CFaxView::ShowNoPages()
{
    // A blank page would pass for the fax; the window says there is none.
    m_noPages = true;
    m_pageCount = 0;
    // A form feed alone completed a page before the end said it was none.
    m_pageBitmap = QImage();
    m_displayBitmap = QImage();
    m_selection = QRect();
    if (CThumbnailWnd* thumbnail = Thumbnail(); thumbnail != nullptr && thumbnail->AttachedView() == this)
        thumbnail->Attach(this, true);
    ShowPageIndicator();
    viewport()->update();
}

// ---------------------------------------------------------------- drawing

WORD CFaxView::SetTextAttributes(QPainter& painter, WORD flags)
{
    FaxFontDescription font = (flags & kFaxFont1) ? m_fonts[1] : (flags & kFaxFont2) ? m_fonts[2] : m_fonts[0];
    if (flags & kFaxBold)
        font.weight = 700;
    if (flags & (kFaxUnderline | kFaxDoubleUnderline))
        font.underline = true;
    if (flags & kFaxItalic)
        font.italic = true;
    const int factor = (flags & kFaxWidthMask) >> kFaxWidthShift;
    if (factor != 0)
        font.cellWidth *= factor + 1;
    QFont made = MakeFont(font);
    if (factor != 0)
        made.setStretch(std::min((factor + 1) * 100, 4000));
    painter.setFont(made);
    const bool reverse = (flags & kFaxReverse) != 0;
    painter.setPen(reverse ? Qt::white : Qt::black);
    painter.setBackground(reverse ? Qt::black : Qt::white);
    painter.setBackgroundMode(reverse ? Qt::OpaqueMode : Qt::TransparentMode);
    m_cellWidth = font.cellWidth;
    return flags;
}

void CFaxView::RenderPage(bool displayUpdate)
{
    CFaxDoc* document = Document();
    if (document == nullptr)
        return;
    CWaitCursor wait;
    m_pageHeight = std::clamp(document->GetPageHeight(m_currentPage), kLeastPageHeight, CFaxDoc::kMostPageHeight);
    m_pageWidth = kPageWidth;
    m_pageBitmap = QImage();
    QImage grey(m_pageWidth, m_pageHeight, QImage::Format_Grayscale8);
    if (!grey.isNull()) {
        grey.fill(255);
        QPainter painter(&grey);
        FaxDrawContext context{&painter, QPoint(m_leftMargin, 0), 0};
        WORD attributes = SetTextAttributes(painter, 0);
        int previousLine = 0;
        for (CFaxMember* member = document->GetFirstMember(m_currentPage); member != nullptr;
             member = document->GetNextMember()) {
            if (member->GetLine() != previousLine) {
                const auto lines = static_cast<WORD>(member->GetLine() - previousLine);
                const qint64 y = qint64(context.position.y()) + qint64(m_lineHeight) * lines;
                context.position = QPoint(m_leftMargin, static_cast<int>(std::min<qint64>(y, m_pageHeight)));
                previousLine = member->GetLine();
            }
            if (member->IsText()) {
                if (m_displayFormattedText && member->GetFlags() != attributes)
                    attributes = SetTextAttributes(painter, member->GetFlags());
            } else if (member->IsControl()) {
                if (!m_displayControlChars)
                    continue;
                if (attributes != 0)
                    attributes = SetTextAttributes(painter, 0);
            } else if (member->IsImage()) {
                const QPen pen = painter.pen();
                painter.setPen(FromColourRef(member->IsLoaded() ? m_enabledTextColour : m_disabledTextColour));
                context.cellWidth = m_cellWidth;
                member->Draw(context);
                painter.setPen(pen);
                continue;
            }
            context.cellWidth = m_cellWidth;
            member->Draw(context);
        }
        painter.end();
        m_pageBitmap = faxbitmap::ThresholdToMono(grey);
    }
    if (displayUpdate)
        UpdateDisplay();
}

void CFaxView::UpdateDisplay()
{
    m_selection = QRect();
    if (!HasPage())
        return;
    CWaitCursor wait;
    const QSize size = faxbitmap::DisplaySize(QSize(m_pageWidth, m_pageHeight), m_magnification, m_retainAspect,
                                              m_rotation, viewport()->width());
    m_displayBitmap = QImage();
    if (m_rotation != 0) {
        const QImage turned = faxbitmap::RotateMono(m_pageBitmap, m_rotation);
        m_displayBitmap = faxbitmap::StretchMono(turned, size);
    } else {
        m_displayBitmap = faxbitmap::StretchMono(m_pageBitmap, size);
    }
    // A display that could not be made shows nothing and scrolls nowhere.
    const QSize shown = m_displayBitmap.isNull() ? QSize(0, 0) : size;
    if (shown != QSize(m_displayWidth, m_displayHeight)) {
        m_displayWidth = shown.width();
        m_displayHeight = shown.height();
        SetScrollSizes();
    }
    ScrollTo(QPoint(0, 0));
    viewport()->update();
    if (CThumbnailWnd* thumbnail = Thumbnail())
        thumbnail->Rebuild(this);
}

void CFaxView::SetScrollSizes()
{
    const QSize client = viewport()->size();
    m_wider = m_displayWidth > client.width();
    m_taller = m_displayHeight > client.height();
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    across->setRange(0, std::max(0, m_displayWidth - client.width()));
    across->setPageStep(std::max(1, client.width()));
    across->setSingleStep(std::max(1, client.width() / 10));
    down->setRange(0, std::max(0, m_displayHeight - client.height()));
    down->setPageStep(std::max(1, client.height()));
    down->setSingleStep(std::max(1, client.height() / 10));
}

QPoint CFaxView::ScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CFaxView::ScrollTo(QPoint position)
{
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

QString CFaxView::NoPagesShown() const
{
    if (!m_noPages)
        return {};
    // A fax cut before its first page is not a fax without pages.
    CFaxDoc* document = const_cast<CFaxView*>(this)->Document();
    return NoPagesText(document != nullptr && document->IsCut());
}

void CFaxView::paintEvent(QPaintEvent* event)
{
    if (m_displayBitmap.isNull()) {
        if (m_noPages) {
            QPainter painter(viewport());
            painter.drawText(viewport()->rect(), Qt::AlignCenter, NoPagesShown());
        }
        return;
    }
    QPainter painter(viewport());
    const QPoint scroll = ScrollPosition();
    const QRect clip = event->rect();
    const QRect source = clip.translated(scroll).intersected(m_displayBitmap.rect());
    if (!source.isEmpty())
        painter.drawImage(source.topLeft() - scroll, m_displayBitmap, source);
    if (!m_selection.isEmpty()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_selection.translated(-scroll).adjusted(0, 0, -1, -1));
    }
}

void CFaxView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Fitted to the window, the display follows its width.
    if (m_magnification == 0 && HasPage() && !m_updating && viewport()->width() != m_displayWidth) {
        m_updating = true;
        UpdateDisplay();
        m_updating = false;
    }
    SetScrollSizes();
    if (CThumbnailWnd* thumbnail = Thumbnail())
        thumbnail->Rebuild(this);
}

void CFaxView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (CThumbnailWnd* thumbnail = Thumbnail(); thumbnail != nullptr && thumbnail->AttachedView() == this)
        thumbnail->DrawViewRect();
}

// ---------------------------------------------------------------- focus and mouse

void CFaxView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    ShowPageIndicator();
    if (m_frame != nullptr)
        m_frame->SetToolbarForView(this, true);
}

void CFaxView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_frame != nullptr)
        m_frame->SetPageIndicator(0, 0);
}

void CFaxView::EraseSelection()
{
    if (!m_selection.isEmpty())
        viewport()->update();
    m_selection = QRect();
}

void CFaxView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        EraseSelection();
        m_lastMouse = point;
    } else if (event->button() == Qt::RightButton) {
        m_anchor = point + ScrollPosition();
        EraseSelection();
    }
}

void CFaxView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        // The page follows the hand, twice as fast.
        const QPoint moved = (m_lastMouse - point) * 2;
        if (m_displayWidth > viewport()->width())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + moved.x());
        if (m_displayHeight > viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + moved.y());
        m_lastMouse = point;
    } else if (event->buttons() == Qt::RightButton) {
        m_selection = QRect::span(m_anchor, point + ScrollPosition());
        viewport()->update();
    }
}

void CFaxView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        if (CThumbnailWnd* thumbnail = Thumbnail(); thumbnail != nullptr && thumbnail->AttachedView() == this)
            thumbnail->DrawViewRect();
}

// ---------------------------------------------------------------- commands

void CFaxView::RegisterCommands()
{
    const auto hasPage = [this](CCmdUI& ui) { ui.Enable(HasPage()); };
    OnCommand(ID_FAX_FIT_TO_WINDOW, [this] { OnFitToWindow(); });
    OnUpdate(ID_FAX_FIT_TO_WINDOW, hasPage);
    OnCommand(ID_FAX_FULL_SIZE, [this] { OnFullSize(); });
    OnUpdate(ID_FAX_FULL_SIZE, hasPage);
    OnCommand(ID_FAX_SCALE, [this] { OnScale(); });
    OnUpdate(ID_FAX_SCALE, hasPage);
    // The core turns counter-clockwise: a quarter turn clockwise is 270.
    OnCommand(ID_FAX_ROTATE_90, [this] { Rotate(270); });
    OnUpdate(ID_FAX_ROTATE_90, hasPage);
    OnCommand(ID_FAX_FLIP, [this] { Rotate(180); });
    OnUpdate(ID_FAX_FLIP, hasPage);
    OnCommand(ID_FAX_ROTATE_270, [this] { Rotate(90); });
    OnUpdate(ID_FAX_ROTATE_270, hasPage);
    OnCommand(ID_FAX_PREVIOUS_PAGE, [this] { OnPreviousPage(); });
    OnUpdate(ID_FAX_PREVIOUS_PAGE, [this](CCmdUI& ui) { ui.Enable(m_pageCount > 0 && m_currentPage > 0); });
    OnCommand(ID_FAX_NEXT_PAGE, [this] { OnNextPage(); });
    OnUpdate(ID_FAX_NEXT_PAGE, [this](CCmdUI& ui) { ui.Enable(m_pageCount > 0 && m_currentPage < m_pageCount - 1); });
    OnCommand(ID_FAX_THUMBNAIL, [this] {
        if (CThumbnailWnd* thumbnail = Thumbnail())
            thumbnail->Toggle(this);
    });
    OnUpdate(ID_FAX_THUMBNAIL, [this](CCmdUI& ui) {
        CThumbnailWnd* thumbnail = Thumbnail();
        ui.Enable(thumbnail != nullptr && thumbnail->AttachedView() != nullptr);
        ui.SetCheck(thumbnail != nullptr && thumbnail->ShownFlag() ? 1 : 0);
    });
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdate(ID_EDIT_COPY, [this](CCmdUI& ui) { ui.Enable(!m_selection.isEmpty()); });
    OnCommand(ID_FAX_COPY_ALL, [this] { OnCopyAll(); });
    OnUpdate(ID_FAX_COPY_ALL, hasPage);
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnUpdate(ID_FILE_SAVE, hasPage);
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnUpdate(ID_FILE_PRINT, hasPage);
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnUpdate(ID_FILE_PRINT_PREVIEW, hasPage);
}

void CFaxView::OnFitToWindow()
{
    m_magnification = 0;
    UpdateDisplay();
}

void CFaxView::OnFullSize()
{
    m_magnification = 100;
    UpdateDisplay();
}

void CFaxView::OnScale()
{
    CZoomDlg zoom(m_magnification, m_retainAspect, this);
    if (zoom.exec() != QDialog::Accepted)
        return;
    m_magnification = zoom.GetMagnification();
    m_retainAspect = zoom.GetRetainAspect();
    UpdateDisplay();
}

void CFaxView::Rotate(int degrees)
{
    m_rotation += degrees;
    if (m_rotation >= 360)
        m_rotation -= 360;
    UpdateDisplay();
}

void CFaxView::OnPreviousPage()
{
    if (m_currentPage <= 0)
        return;
    --m_currentPage;
    ShowPageIndicator();
    RenderPage(true);
}

void CFaxView::OnNextPage()
{
    if (m_currentPage >= m_pageCount - 1)
        return;
    ++m_currentPage;
    ShowPageIndicator();
    RenderPage(true);
}

void CFaxView::OnEditCopy()
{
    CWaitCursor wait;
    const QRect whole(0, 0, m_displayBitmap.width(), m_displayBitmap.height());
    const QRect part = (m_selection.isEmpty() ? whole : m_selection).intersected(whole);
    if (part.isEmpty())
        return;
    QApplication::clipboard()->setImage(m_displayBitmap.copy(part));
}

void CFaxView::OnCopyAll()
{
    EraseSelection();
    OnEditCopy();
}

QString& CFaxView::LastSaveFolder()
{
    static QString folder;
    return folder;
}

QString CFaxView::SaveFolder()
{
    if (!LastSaveFolder().isEmpty() && QFileInfo(LastSaveFolder()).isDir())
        return LastSaveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString CFaxView::SuggestedSaveName() const
{
    QString reference = Document() != nullptr ? Document()->GetKey().trimmed() : QString();
    // A host text may hold what a file name cannot.
    for (QChar& c : reference)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    if (reference.isEmpty())
        reference = QStringLiteral("fax");
    return QStringLiteral("%1-%2").arg(reference).arg(m_currentPage + 1);
}

void CFaxView::TakeTypedExtension(ToolkitSaveChoice& choice)
{
    // "x.png" typed while the list says TIF means a PNG: the name is what
    // the user sees of the file, and a TIFF called x.png opens nowhere.
    QString typed = QFileInfo(choice.path).suffix().toUpper();
    if (typed == QLatin1String("TIFF"))
        typed = QStringLiteral("TIF");
    if (typed.isEmpty() || typed == choice.extension)
        return;
    const QString filter = ToolkitImage::BuildSaveFilter();
    for (int index = 1;; ++index) {
        const QString extension = ToolkitImage::FilterExtension(filter, index);
        if (extension.isEmpty())
            break;
        if (extension == typed) {
            choice.extension = extension;
            choice.singlePage = ToolkitImage::BuildOptionText(choice.path, extension, choice.optionText);
            return;
        }
    }
    // "y.jpg" names an image type the client does not write: the file gets
    // the chosen type's extension after it, so that its name tells what it
    // holds. A dot that names no image type ("report.v2") is the user's.
    static const QStringList kImageTypes{QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("GIF"),
                                         QStringLiteral("BMP"), QStringLiteral("PCX"),  QStringLiteral("WEBP"),
                                         QStringLiteral("PNG"), QStringLiteral("TIF"),  QStringLiteral("DCX"),
                                         QStringLiteral("MMR")};
    if (!kImageTypes.contains(typed) || choice.extension.isEmpty())
        return;
    choice.path += u'.' + choice.extension.toLower();
    choice.singlePage = ToolkitImage::BuildOptionText(choice.path, choice.extension, choice.optionText);
}

void CFaxView::OnFileSave()
{
    if (!HasPage())
        return;
    ToolkitSaveChoice choice;
    if (!ToolkitImage::ChooseSaveFile(choice, SaveFolder(), SuggestedSaveName()))
        return;
    TakeTypedExtension(choice);
    LastSaveFolder() = QFileInfo(choice.path).absolutePath();
    bool saved = false;
    {
        CWaitCursor wait;
        ToolkitPageSave save(choice.path, choice.extension);
        if (choice.singlePage) {
            ToolkitImagePtr page(ToolkitImage::FromBitmap(m_pageBitmap));
            saved = page && save.AddPage(*page);
        } else {
            const int shown = m_currentPage;
            saved = true;
            for (m_currentPage = 0; m_currentPage < m_pageCount && saved; ++m_currentPage) {
                RenderPage(false);
                ToolkitImagePtr page(ToolkitImage::FromBitmap(m_pageBitmap));
                saved = page && save.AddPage(*page);
            }
            m_currentPage = shown;
            RenderPage(false);
        }
        saved = saved && save.Commit();
    }
    if (!saved)
        AfxMessageBox(QStringLiteral("The fax could not be saved as %1.").arg(choice.path), MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------- printing

void CFaxView::OnFilePrint()
{
    if (m_frame == nullptr || m_frame->Printer() == nullptr)
        return;
    QPrinter& printer = *m_frame->Printer();
    if (kwvd::Printing()->RunPrintDialog(printer, this, std::max(m_pageCount, 1)))
        PrintPages(printer, false);
}

void CFaxView::OnFilePrintPreview()
{
    if (m_frame == nullptr || m_frame->Printer() == nullptr)
        return;
    kwvd::Printing()->RunPreview(*m_frame->Printer(), this, [this](QPrinter& printer) { PrintPages(printer, true); },
                                 {});
}

void CFaxView::PrintPages(QPrinter& printer, bool preview)
{
    if (!HasPage())
        return;
    // Preparing: the page shown is remembered.
    m_printingPage = m_currentPage;
    int first = 1;
    int last = std::max(m_pageCount, 1);
    const kwvd::PrintingSupport* printing = kwvd::Printing();
    if (printing == nullptr)
        return;
    if (const kwvd::PrintedPages chosen = printing->Pages(printer); chosen.range && chosen.first > 0) {
        first = std::max(chosen.first, 1);
        last = std::min(std::max(chosen.last, first), last);
    }
    QPainter painter;
    if (painter.begin(&printer)) {
        for (int page = first; page <= last; ++page) {
            if (page != first)
                printer.newPage();
            OnPrint(painter, printer, page, preview);
        }
        painter.end();
    }
    // Ending: the page shown before comes back.
    if (m_currentPage != m_printingPage) {
        m_currentPage = m_printingPage;
        RenderPage(true);
    }
}

void CFaxView::OnPrint(QPainter& painter, QPrinter& printer, int page, bool preview)
{
    CWaitCursor wait;
    if (page != m_currentPage + 1) {
        m_currentPage = page - 1;
        RenderPage(false);
    }
    const int width = printer.width();
    const double ratio = double(printer.logicalDpiX()) / std::max(printer.logicalDpiY(), 1);
    const int height = PrintedHeight(ratio, width, printer.height(), m_pageHeight);
    ToolkitImagePtr image(ToolkitImage::FromBitmap(m_pageBitmap));
    if (!image || width <= 0 || height <= 0)
        return;
    const QRect destination(0, 0, width, height);
    if (preview) {
        ToolkitImagePtr sized(image->Resize(nullptr, width, height));
        if (sized && sized->Handle())
            sized->Print(&painter, destination);
    } else {
        image->Print(&painter, destination);
    }
}

// ---------------------------------------------------------------- the window

QString FaxWindowTitle(const CFaxDoc& fax)
{
    return fax.IsCut() ? QString::fromLatin1(kFaxTitleCut).arg(fax.GetKey()) : fax.GetKey();
}

QMdiSubWindow* CreateFaxWindow(CDocument& document, CMainFrame& frame)
{
    auto* fax = dynamic_cast<CFaxDoc*>(&document);
    if (fax == nullptr || frame.MdiArea() == nullptr)
        return nullptr;
    auto* window = new QMdiSubWindow;
    window->setObjectName(QStringLiteral("FaxFrame"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* view = new CFaxView(frame, window);
    window->setWidget(view);
    window->setWindowTitle(FaxWindowTitle(*fax));
    fax->AddView(view);
    frame.AddChildWindow(window);
    view->OnInitialUpdate();
    return window;
}
