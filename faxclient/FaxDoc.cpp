#include "faxclient/FaxDoc.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxHostConversation.h"
#include "faxclient/HostConversation.h"
#include "faxclient/HostProtocol.h"
#include "faxclient/Qrecord.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <limits>
#include <utility>

KWVD_IMPLEMENT_DYNAMIC(CFaxDoc, CDocument)

namespace {

constexpr char kMsgRequestingImage[] = "Requesting Image";
constexpr char kMsgReceivingImage[] = "Receiving Image - page %1";

} // namespace

CFaxDoc::CFaxDoc(CFaxHostConversation& conversation, CConversationFrame* frame, const ClientSettings& settings)
    : CFaxDoc(&conversation, conversation, frame, settings)
{}

CFaxDoc::CFaxDoc(const CHostConversation& host, CConversationFrame* frame, const ClientSettings& settings)
    : CFaxDoc(nullptr, host, frame, settings)
{}

CFaxDoc::CFaxDoc(CFaxHostConversation* conversation, const CHostConversation& host, CConversationFrame* frame,
                 const ClientSettings& settings)
    : m_conversation(conversation), m_host(host), m_frame(frame), m_settingsImageFolder(settings.ImageFilePath),
      m_linesPerInch(std::max<int>(1, settings.LinesPerInch)), m_displayInlineImages(settings.DisplayInlineImages != 0),
      m_defaultFont(settings.DefaultFont), m_recordLength(host.RecordLength())
{}

CFaxDoc::~CFaxDoc()
{
    if (m_conversation && m_registered)
        m_conversation->RemoveFaxDocument(this);
}

BOOL CFaxDoc::OnOpenDocument(const QString& name)
{
    m_key = name;
    DeleteContents();
    SetTitle(name);
    DeletePages();
    m_pages.emplace_back();
    m_pageHeights.push_back(0);

    m_imageFolder = m_settingsImageFolder;
    m_lineHeight = 216 / m_linesPerInch;
    m_imageFlags = m_displayInlineImages ? kFaxInlineImages : 0;
    m_textFlags = m_defaultFont == 0 ? 0 : (m_defaultFont == 2 ? kFaxFont2 : kFaxFont1);
    TakeHandshakeValues();

    m_pageIndex = 0;
    m_currentLine = 0;
    m_runningHeight = 0;
    m_pending.clear();
    if (m_conversation && !m_registered) {
        m_conversation->AddFaxDocument(this);
        m_registered = true;
    }
    return TRUE;
}

void CFaxDoc::TakeHandshakeValues()
{
    m_hostVersion = m_host.HostVersion();
    const char delivered = m_host.MemberMarker();
    m_marker = (m_hostVersion < 250 || delivered == ' ' || delivered == '\0') ? '#' : delivered;
    if (m_recordLength == 0)
        m_recordLength = m_host.RecordLength();
}

void CFaxDoc::OnCloseDocument()
{
    if (m_conversation && m_registered) {
        m_conversation->RemoveFaxDocument(this);
        m_registered = false;
    }
    m_requestOutstanding = false;
    ShowMessage({}, 0);
    DeletePages();
    CDocument::OnCloseDocument();
}

void CFaxDoc::Close()
{
    if (m_closeHandler) {
        // The handler may destroy the document.
        const std::function<void()> handler = m_closeHandler;
        handler();
        return;
    }
    OnCloseDocument();
}

void CFaxDoc::DeletePages()
{
    m_cursorPage = -1;
    m_cursor = 0;
    m_pages.clear();
    m_pageHeights.clear();
}

void CFaxDoc::ShowMessage(const QString& text, int icon)
{
    if (m_frame)
        m_frame->ShowMessage(text, icon);
}

void CFaxDoc::ShowReceiving()
{
    ShowMessage(QString::fromLatin1(kMsgReceivingImage).arg(m_pageIndex + 1), kMessageIcon);
}

bool CFaxDoc::RequestImage(CQrecord& record)
{
    if (!m_conversation)
        return false;
    const std::string host = record.ToHostText();
    const QByteArray payload(host.data(), static_cast<qsizetype>(host.size()));
    if (!m_conversation->SendHostRequest(kHostFaxPages, std::nullopt, HostReplyKey(), 'N', payload, this))
        return false;
    m_requestOutstanding = true;
    m_imageEnded = false;
    m_cut = false;
    m_cutTold = false;
    ShowMessage(QString::fromLatin1(kMsgRequestingImage), kMessageIcon);
    return true;
}

void CFaxDoc::ActivateViews()
{
    UpdateAllViews(nullptr, FaxDocHint::Activate);
}

QByteArray CFaxDoc::HostReplyKey() const
{
    const std::string key = kwvd::ToCp1252(m_key);
    return QByteArray(key.data(), static_cast<qsizetype>(key.size()));
}

int CFaxDoc::OnHostMessage(int code, const QByteArray&, const QByteArray& body)
{
    switch (code) {
    case kHostEndOfReplies:
        EndOfImage();
        return 1;
    case kHostNotAuthorised:
        // The pages that came are shown cut before the box says why.
        m_requestOutstanding = false;
        MarkCut(true);
        ShowMessage({}, 0);
        Prompts().MessageBox(LoadResString(IDS_NOT_AUTHORISED), {}, MB_OK);
        return 0;
    case kHostFaxPages:
        // After a lost page the rest would be stitched onto the page at the
        // wrong place: the fax stays as it was up to the cut.
        if (m_cut)
            return 1;
        // Opened before the conversation's handshake: its answer came first.
        if (m_hostVersion == 0)
            TakeHandshakeValues();
        ShowReceiving();
        EnsurePage(m_pageIndex);
        if (m_hostVersion >= 250)
            TakeStreamedText(body);
        else
            TakeNumberedLine(body);
        return 1;
    default:
        m_requestOutstanding = false;
        MarkCut(true);
        ShowMessage({}, 0);
        Prompts().MessageBox(LoadResString(IDS_HOST_ERROR_CLOSING), {}, MB_OK);
        return 0;
    }
}

int CFaxDoc::OnRequestFault(int /*requestCode*/, const QByteArray& /*key*/, bool dropped)
{
    if (!dropped) {
        // A page reply that could not be read: refused with its box.
        MarkCut(true);
        return 1;
    }
    // The rest will not come (the conversation has said why). Pages that
    // came stay, shown as cut; with none the fax closes as one whose
    // request could not be sent.
    m_requestOutstanding = false;
    ShowMessage({}, 0);
    if (NothingReceived())
        return 0;
    MarkCut(true);
    EndOfImage();
    return 1;
}

void CFaxDoc::OnUnansweredReply(const DqReplyHeader& reply, const QByteArray& key, const QByteArray& /*body*/)
{
    if (key != HostKey(HostReplyKey()))
        return;
    if (reply.code == kHostFaxPages || m_requestOutstanding)
        MarkCut(false);
}

void CFaxDoc::MarkCut(bool told)
{
    const bool wasCut = std::exchange(m_cut, true);
    if (told)
        m_cutTold = true;
    // The views show the fax as cut from now on, before the box says why.
    if (!wasCut)
        UpdateAllViews(nullptr, FaxDocHint::Cut);
    if (!std::exchange(m_cutTold, true)) {
        const QString program = m_conversation ? m_conversation->RemoteProgram() : QString();
        Prompts().MessageBox(QString::fromLatin1(kMsgFaxUnfinished).arg(program, m_key), {},
                             MB_OK | MB_ICONEXCLAMATION);
    }
}

void CFaxDoc::EndOfImage()
{
    m_requestOutstanding = false;
    m_imageEnded = true;
    EnsurePage(m_pageIndex);
    // The last line of a stream that ended without a delimiter is shown.
    if (!m_pending.empty())
        EndStreamedLine(false);
    // A stream ends its last page with a form feed, which opened a page that
    // nothing was written on: it is no page of the fax.
    if (m_pageIndex > 0 && m_pages[static_cast<std::size_t>(m_pageIndex)].empty()) {
        m_pages.pop_back();
        m_pageHeights.pop_back();
        --m_pageIndex;
    } else {
        m_pageHeights[static_cast<std::size_t>(m_pageIndex)] = m_runningHeight;
    }
    m_runningHeight = 0;
    ShowMessage({}, 0);
    UpdateAllViews(nullptr, FaxDocHint::EndOfImage);
}

bool CFaxDoc::EndedWithoutPages() const
{
    return m_imageEnded && NothingReceived();
}

bool CFaxDoc::NothingReceived() const
{
    return m_pending.empty()
           && std::all_of(m_pages.begin(), m_pages.end(), [](const Page& page) { return page.empty(); });
}

void CFaxDoc::CompletePage()
{
    EnsurePage(m_pageIndex);
    const int finished = m_pageIndex;
    m_pageHeights[static_cast<std::size_t>(finished)] = m_runningHeight;
    ++m_pageIndex;
    EnsurePage(m_pageIndex);
    CFaxPageHint hint(finished);
    UpdateAllViews(nullptr, FaxDocHint::PageComplete, &hint);
    ShowReceiving();
}

void CFaxDoc::EnsurePage(int index)
{
    while (static_cast<int>(m_pages.size()) <= index) {
        m_pages.emplace_back();
        m_pageHeights.push_back(0);
    }
}

void CFaxDoc::AddMember(std::unique_ptr<CFaxMember> member)
{
    EnsurePage(m_pageIndex);
    m_pages[static_cast<std::size_t>(m_pageIndex)].push_back(std::move(member));
}

void CFaxDoc::GrowRunningHeight(long long pixels)
{
    const long long grown = static_cast<long long>(m_runningHeight) + pixels;
    m_runningHeight = static_cast<int>(std::clamp<long long>(grown, 0, std::numeric_limits<int>::max()));
}

void CFaxDoc::RaiseLineHeight(int height)
{
    if (height > m_lineHeight)
        m_lineHeight = height;
}

int CFaxDoc::GetPageHeight(int page)
{
    if (page < 0 || page >= static_cast<int>(m_pageHeights.size()))
        return 0;
    int& recorded = m_pageHeights[static_cast<std::size_t>(page)];
    if (recorded == 0) {
        long long sum = 0;
        for (const std::unique_ptr<CFaxMember>& member : m_pages[static_cast<std::size_t>(page)])
            sum += member->IsImage() ? member->GetHeight() : m_lineHeight;
        recorded = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
    }
    return std::min(recorded, kMostPageHeight);
}

CFaxMember* CFaxDoc::GetFirstMember(int page)
{
    m_cursorPage = page;
    m_cursor = 0;
    return GetNextMember();
}

CFaxMember* CFaxDoc::GetNextMember()
{
    if (m_cursorPage < 0 || m_cursorPage >= static_cast<int>(m_pages.size()))
        return nullptr;
    const Page& page = m_pages[static_cast<std::size_t>(m_cursorPage)];
    if (m_cursor >= page.size())
        return nullptr;
    return page[m_cursor++].get();
}
