#include "faxclient/ui/QueueView.h"

#include "faxclient/ClientSettings.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "platform/framework/Cp1252.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDialog>
#include <QMdiArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kQueueSection[] = "Queue";
constexpr size_t kFaceNameLength = 31;
// Points to pixels at the screen's 96 dots an inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

} // namespace

QueueFontSettings QueueFontSettings::Load()
{
    QueueFontSettings font;
    font.height = ReadProfileInt(kQueueSection, "Font_Height").value_or(0);
    if (font.height == 0)
        return font;
    font.weight = ReadProfileInt(kQueueSection, "Font_Weight").value_or(0);
    font.italic = ReadProfileInt(kQueueSection, "Font_Italic").value_or(0);
    font.underline = ReadProfileInt(kQueueSection, "Font_Underline").value_or(0);
    font.pitchAndFamily = ReadProfileInt(kQueueSection, "Font_PitchAndFamily").value_or(0);
    font.faceName = kwvd::ToCp1252(ReadProfileText(kQueueSection, "Font_FaceName").value_or(QStringLiteral("System")));
    if (font.faceName.size() > kFaceNameLength)
        font.faceName.resize(kFaceNameLength);
    return font;
}

void QueueFontSettings::Save() const
{
    const auto number = [](int value) { return kwvd::RegistryValue::Number(static_cast<std::uint32_t>(value)); };
    WriteProfileValue(kQueueSection, "Font_Height", number(height));
    WriteProfileValue(kQueueSection, "Font_Weight", number(weight));
    WriteProfileValue(kQueueSection, "Font_Italic", number(italic));
    WriteProfileValue(kQueueSection, "Font_Underline", number(underline));
    WriteProfileValue(kQueueSection, "Font_PitchAndFamily", number(pitchAndFamily));
    WriteProfileValue(kQueueSection, "Font_FaceName", kwvd::RegistryValue::Text(kwvd::FromCp1252(faceName)));
}

QFont QueueFontSettings::ToFont(const QFont& systemFont) const
{
    if (height == 0)
        return systemFont;
    QFont font(kwvd::FromCp1252(faceName));
    font.setPixelSize(std::max(1, std::abs(height)));
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    return font;
}

QueueFontSettings QueueFontSettings::FromFont(const QFont& font)
{
    QueueFontSettings settings;
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerPoint));
    settings.height = -std::max(1, pixels);
    settings.weight = static_cast<int>(font.weight());
    settings.italic = font.italic() ? 1 : 0;
    settings.underline = font.underline() ? 1 : 0;
    settings.faceName = kwvd::ToCp1252(font.family());
    if (settings.faceName.size() > kFaceNameLength)
        settings.faceName.resize(kFaceNameLength);
    return settings;
}

CQueueView::CQueueView(CMainFrame& frame, CQFrmWnd& parentFrame)
    : m_frame(&frame), m_parentFrame(&parentFrame), m_list(new CQueueListCtrl(this)),
      m_fontSettings(QueueFontSettings::Load())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setFocusProxy(m_list);
    m_list->installEventFilter(this);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (Document() != nullptr)
            Document()->ViewFax(m_list->GetSelectedRecord());
    });
    RegisterCommands();
}

CQueueView::~CQueueView()
{
    SaveState();
}

void CQueueView::RegisterCommands()
{
    const auto onSelected = [this](void (CQueueDoc::*command)(CQrecord*)) {
        return [this, command] {
            if (Document() != nullptr)
                (Document()->*command)(m_list->GetSelectedRecord());
        };
    };
    OnCommand(ID_QUEUE_FAX, onSelected(&CQueueDoc::ViewFax));
    OnCommand(ID_QUEUE_INFO, onSelected(&CQueueDoc::RequestDetails));
    OnCommand(ID_QUEUE_NOTIFY, onSelected(&CQueueDoc::NotifySelected));
    OnCommand(ID_VIEW_COLUMNS, [this] { m_list->ConfigureColumns(); });
    OnCommand(ID_VIEW_FONT, [this] { OnFont(); });
}

void CQueueView::OnInitialUpdate()
{
    SetViewFont(m_fontSettings.ToFont(QApplication::font()));
    m_parentFrame->SetDocument(Document());
    if (m_frame != nullptr) {
        m_list->SetColumnList(&m_frame->ClientData().columns);
        m_list->SetAutoSize(m_frame->Settings().AutoSizeCols != 0);
        m_list->SetSort(m_frame->ClientData().sortField, m_frame->ClientData().sortDirection != 0);
    }
    if (Document() != nullptr)
        Document()->SetTitle(QStringLiteral("Queue"));
    OnUpdate(nullptr, 0, nullptr);
}

void CQueueView::OnUpdate(CView*, LPARAM, CObject*)
{
    m_parentFrame->UpdateDialogBar();
    AutoSizeFrame();
    std::vector<CQrecord*> records;
    if (CQueueDoc* document = Document()) {
        std::size_t position = document->GetFirstRecordPosition();
        while (position != 0)
            records.push_back(document->GetNextRecord(position));
    }
    m_list->SetRecords(records);
    update();
}

void CQueueView::OnRecordAdded(CQrecord* record)
{
    m_list->AddOrUpdateRecord(record, nullptr);
}

void CQueueView::OnRecordReplaced(CQrecord* newRecord, CQrecord* oldRecord)
{
    m_list->AddOrUpdateRecord(newRecord, oldRecord);
}

void CQueueView::OnListStateChanged()
{
    m_parentFrame->SyncLight();
}

void CQueueView::OnDocumentClosing()
{
    SaveState();
}

void CQueueView::OnDocumentSaving()
{
    if (!m_saved)
        RecordState();
}

void CQueueView::SaveState()
{
    if (m_saved)
        return;
    m_saved = true;
    RecordState();
    m_list->DetachColumnList();
    m_parentFrame->SaveState();
}

void CQueueView::RecordState()
{
    if (m_fontSettings.height != 0)
        m_fontSettings.Save();
    if (m_frame != nullptr) {
        m_frame->Settings().AutoSizeCols = m_list->AutoSize() ? 1 : 0;
        m_frame->ClientData().sortField = m_list->SortField();
        m_frame->ClientData().sortDirection = m_list->LargestFirst() ? 1 : 0;
    }
    m_parentFrame->RecordState();
}

void CQueueView::AutoSizeFrame()
{
    if (m_frame == nullptr)
        return;
    kwvd::Rect client;
    m_frame->GetMDIClientRect(client);
    int width = std::max(m_list->GetIdealWidth(), kSmallestFrameWidth);
    if (width > client.Width())
        width = client.Width() - 4;
    const int height = client.Height() - 4;
    if (m_frame->isMinimized() || m_frame->isMaximized() || m_parentFrame->isMinimized()
        || m_parentFrame->isMaximized())
        return;
    if (m_parentFrame->size() == QSize(width, height))
        return;
    m_parentFrame->setGeometry(0, 0, width, height);
}

void CQueueView::SetViewFont(const QFont& font)
{
    setFont(font);
    m_list->setFont(font);
}

void CQueueView::OnFont()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_list->font(), this);
    if (!ok)
        return;
    m_fontSettings = QueueFontSettings::FromFont(chosen);
    SetViewFont(chosen);
}

bool CQueueView::event(QEvent* event)
{
    if (event->type() == CFrameSizedEvent::kType) {
        if (m_frame != nullptr && m_frame->Settings().AutoSizeQueue != 0)
            AutoSizeFrame();
        return true;
    }
    return QWidget::event(event);
}

bool CQueueView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::FocusIn && m_frame != nullptr)
        m_frame->SetToolbarForView(this, true);
    return QWidget::eventFilter(watched, event);
}
