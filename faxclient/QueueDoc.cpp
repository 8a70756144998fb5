#include "faxclient/QueueDoc.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxHostConversation.h"
#include "faxclient/HostProtocol.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDocPeers.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/PointerTable.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cstddef>

KWVD_IMPLEMENT_SERIAL(CQueueDoc, CDocument, 1)

namespace {

// The message window's icon for progress texts.
constexpr int kMessageIcon = 111;
constexpr char kRequestingDetails[] = "Requesting Record Details";
constexpr char kUpdatingRecord[] = "Updating Record";
constexpr char kReceivingQueue[] = "Receiving Queue: %1 records";
constexpr char kNotConnected[] = "Not connected to the host";

// The fields a notice changes in its copy of the record.
constexpr int kUserField = 4;
constexpr int kAttentionField = 25;
constexpr int kFromField = 26;

// The request header's field holds ten characters.
constexpr int kFilterLength = 10;

std::string CutFilter(std::string text)
{
    if (text.size() > kFilterLength)
        text.resize(kFilterLength);
    return text;
}

QByteArray RefKey(CQrecord& record)
{
    return QByteArray::fromStdString(record.GetField(QueueRecord::kRefField));
}

} // namespace

CQueueDoc::CQueueDoc() = default;

CQueueDoc::CQueueDoc(CHostConversation& texts) : m_recordTexts(&texts) {}

CQueueDoc::CQueueDoc(CFaxHostConversation& conversation, ClientSettings& settings, CConversationFrame& frame,
                     CQueueDocWindows* windows, FaxOpener openFax)
    : m_conversation(&conversation), m_recordTexts(&conversation), m_openFax(std::move(openFax)), m_settings(&settings),
      m_frame(&frame), m_windows(windows)
{
    m_expected = BlockSize(settings.MaxQRecords);
    m_monitoring = settings.MsgMonitoring != 0;
    m_monitorInterval = static_cast<long>(settings.MsgMonMins) * 60 + settings.MsgMonSecs;
    m_nextPoll = kwvd::Clock::Now();
}

CQueueDoc::~CQueueDoc()
{
    if (m_conversation == nullptr)
        return;
    if (m_conversation->QueueDocument() == this)
        m_conversation->ClearQueueDocument();
    m_conversation->ForgetOwner(this);
}

int CQueueDoc::BlockSize(int maxQRecords)
{
    return std::clamp(maxQRecords, 1, kLargestRecordNumber);
}

std::optional<int> CQueueDoc::NextBlockStart(int received)
{
    if (received < 0 || received >= kLargestRecordNumber)
        return std::nullopt;
    return received + 1;
}

int CQueueDoc::ListCode(int type)
{
    return IsHostListCode(type) ? type : kHostListSend;
}

void CQueueDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_filter << static_cast<WORD>(m_type | (m_rowsCut ? kCutListMark : 0));
        ar.WriteCount(static_cast<DWORD>(m_records.size()));
        // Each record is written once, and nothing refers to one.
        for (const auto& record : m_records)
            ar.WriteObjectOnce(record.get());
        return;
    }
    std::string filter;
    WORD type = 0;
    ar >> filter >> type;
    const DWORD count = ar.ReadCount();
    std::vector<std::unique_ptr<CQrecord>> records;
    kwvd::PointerTable<bool> read;
    // Each record takes at least its two-byte class reference: a count the
    // file cannot hold is damage, and reserves nothing.
    ar.EnsureAvailable(count * 2ull);
    const size_t room = std::min<size_t>(count, 1u << 16);
    records.reserve(room);
    read.Reserve(room);
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<CQrecord> record(ar.ReadObject<CQrecord>());
        // A null entry or a second reference to a record read before would
        // leave the list with a hole or two owners of one record.
        const bool seen = record && !read.Insert(record.get(), true);
        if (!record || seen) {
            if (seen)
                (void)record.release();
            AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        }
        record->SetConversation(m_recordTexts);
        records.push_back(std::move(record));
    }
    m_filter = CutFilter(filter);
    m_rowsCut = (type & kCutListMark) != 0;
    m_type = type & ~kCutListMark;
    m_records = std::move(records);
    m_listed.clear();
    m_positionsKnown = false;
}

// ---- requests

void CQueueDoc::StartList()
{
    m_firstRecord = 1;
    m_received = 0;
    m_expected = BlockSize(m_settings ? m_settings->MaxQRecords : 0);
    m_probingEnd = false;
    m_probeReceived = 0;
}

void CQueueDoc::TakeListChoice(const std::string& filter, int type)
{
    const std::string newFilter = CutFilter(filter);
    const int newType = ListCode(type);
    if (newFilter == m_filter && newType == m_type)
        return;
    m_filter = newFilter;
    m_type = newType;
    DeleteContents();
    m_rowsWhole = false;
    m_rowsCut = false;
    UpdateAllViews(nullptr);
}

void CQueueDoc::SetFilterAndType(const std::string& filter, int type)
{
    TakeListChoice(filter, type);
    StartList();
    RequestList();
}

void CQueueDoc::TakeOptions()
{
    if (m_settings == nullptr)
        return;
    const bool wasMonitoring = m_monitoring;
    const long oldInterval = m_monitorInterval;
    m_monitoring = m_settings->MsgMonitoring != 0;
    m_monitorInterval = static_cast<long>(m_settings->MsgMonMins) * 60 + m_settings->MsgMonSecs;
    if (m_monitoring && (!wasMonitoring || m_monitorInterval != oldInterval)) {
        m_nextPoll = kwvd::Clock::Now();
        PollMonitor(0);
    }
    const std::string filter = CutFilter(kwvd::ToCp1252(m_settings->Filter));
    if (filter != m_filter || ListCode(m_settings->Type) != m_type)
        SetFilterAndType(filter, m_settings->Type);
}

bool CQueueDoc::SendRequest(int code, const std::string& field, const QByteArray& key, char flag,
                            const std::optional<QByteArray>& payload)
{
    if (m_conversation == nullptr)
        return false;
    std::optional<QByteArray> fieldText;
    if (!field.empty())
        fieldText = QByteArray::fromStdString(CutFilter(field));
    if (!m_conversation->SendHostRequest(code, fieldText, key, flag, payload, this))
        return false;
    m_awaiting.push_back(HostKey(key));
    return true;
}

void CQueueDoc::SetProgressDisplay(std::function<void(const QString&)> display)
{
    m_progress = std::move(display);
    if (m_listsOutstanding == 0 && !m_connected)
        ShowProgress(true);
}

bool CQueueDoc::RequestList()
{
    if (m_conversation == nullptr) {
        m_connected = false;
        m_listWhole = false;
        return false;
    }
    const QByteArray text = QByteArray::number(m_firstRecord).rightJustified(4, '0')
                            + QByteArray::number(m_expected).rightJustified(4, '0');
    QByteArray payload(text.size(), '\0');
    const int converted =
        m_conversation->TranslateToHost(text.constData(), payload.data(), static_cast<int>(text.size()));
    if (converted <= 0)
        return false;
    payload.truncate(converted);
    if (m_firstRecord == 1) {
        m_askListAgain = false;
        m_cutByProgramEnd = false;
        m_listed.assign(m_records.size(), false);
        m_listWhole = true;
        m_unfinishedTold = false;
        m_leftRows.clear();
        m_pruned = false;
    }
    ++m_block;
    m_blockRefsGone.clear();
    m_listDropped = false;
    const bool wasConnected = m_connected;
    m_askingList = true;
    m_connected = SendRequest(m_type, m_filter, kListKey, 'N', payload);
    m_askingList = false;
    if (!m_connected) {
        m_listWhole = false;
        ShowProgress(true);
        for (CQueueDocObserver* observer : Observers())
            observer->OnListStateChanged();
        return false;
    }
    ++m_listsOutstanding;
    // A list asked anew says so at once, not what was before (the host out
    // of reach, or nothing while the answer is still to come); its first
    // record still shows at once. Later blocks go on counting.
    if (m_firstRecord == 1 || !wasConnected) {
        ShowProgress(true);
        m_progressShown = QDateTime();
    }
    for (CQueueDocObserver* observer : Observers())
        observer->OnListStateChanged();
    return true;
}

void CQueueDoc::RequestDetails(CQrecord* record)
{
    if (record == nullptr)
        return;
    const QByteArray payload = QByteArray::fromStdString(record->ToHostText());
    if (!SendRequest(kHostRecordDetails, {}, RefKey(*record), 'N', payload))
        return;
    const QByteArray key = HostKey(RefKey(*record));
    m_detailsAsked.push_back(
        {key, static_cast<std::size_t>(std::count(m_awaiting.begin(), m_awaiting.end(), key) - 1)});
    if (m_frame != nullptr)
        m_frame->ShowMessage(QString::fromLatin1(kRequestingDetails), kMessageIcon);
}

void CQueueDoc::UpdateRecord(CQrecord& record)
{
    char flag = 'N';
    m_editing = true;
    if (m_windows != nullptr && m_windows->EditQueueEntry(record))
        flag = 'Y';
    m_editing = false;
    // Said once the request is out: the conversation clears what was shown
    // while it wrote.
    if (SendRequest(kHostUpdateRecord, {}, RefKey(record), flag, QByteArray::fromStdString(record.ToHostText()))
        && flag == 'Y' && m_frame != nullptr)
        m_frame->ShowMessage(QString::fromLatin1(kUpdatingRecord), kMessageIcon);
    // Details that came while the dialog was open, in the order they came.
    while (!m_detailsWaiting.empty() && !m_editing && !m_closing) {
        CQrecord next(m_detailsWaiting.front().toStdString(), m_recordTexts);
        m_detailsWaiting.pop_front();
        UpdateRecord(next);
    }
}

void CQueueDoc::ViewFax(CQrecord* record)
{
    if (record == nullptr)
        return;
    const std::string status = record->GetField(QueueRecord::kStatusField);
    if (status.empty())
        return;
    if (status[0] == 'D') {
        ShowBox(LoadResString(IDS_DELETED_FAX));
        return;
    }
    if (status[0] == '*') {
        ShowBox(LoadResString(IDS_LOCKED_FAX));
        return;
    }
    if (m_openFax)
        m_openFax(*record);
}

void CQueueDoc::NotifySelected(CQrecord* record)
{
    if (record == nullptr || record->GetField(QueueRecord::kStatusField) != "R") {
        ShowBox(LoadResString(IDS_NOTIFY_RECEIVED_ONLY));
        return;
    }
    if (m_windows == nullptr)
        return;
    const std::vector<NotifyEntry> recipients =
        m_windows->ChooseNotifyRecipients(record->GetField(kAttentionField), record->GetField(kFromField));
    for (const NotifyEntry& entry : recipients)
        NotifyUsers(entry.user, entry.attention, entry.from, *record);
}

void CQueueDoc::NotifyUsers(const std::string& user, const std::string& attention, const std::string& from,
                            CQrecord& record)
{
    CQrecord copy(record.ToHostText(), m_recordTexts);
    copy.SetField(kUserField, user);
    copy.SetField(kFromField, from);
    copy.SetField(kAttentionField, attention);
    SendRequest(kHostNotifyUser, user, RefKey(copy), 'Y', QByteArray::fromStdString(copy.ToHostText()));
}

CQueueDoc::ListState CQueueDoc::State() const
{
    if (m_listsOutstanding > 0 || m_askingList)
        return ListState::Arriving;
    // The conversation's own state, so that a silence it has put behind it
    // (queues made again, a program probed afresh) never holds the light. A
    // list its silence cut is no host out of reach: the program runs.
    if (m_conversation != nullptr && m_conversation->HostProgramSilent())
        return ListState::ProgramSilent;
    if (!m_connected)
        return ListState::NotConnected;
    if (!m_listWhole)
        return ListState::NotWhole;
    if (m_conversation != nullptr && m_conversation->QueuesOpen() && !m_conversation->HostProgramRunning())
        return ListState::ProgramEnded;
    return ListState::Whole;
}

bool CQueueDoc::ShowsComplete() const
{
    const ListState state = State();
    return state == ListState::Whole || state == ListState::ProgramEnded;
}

void CQueueDoc::OnProgramHeard()
{
    const bool wasAway = std::exchange(m_programAway, false);
    if (m_closing || (m_connected && !m_cutByProgramEnd) || m_listsOutstanding > 0) {
        // A program that serves after one ended: the pane no longer says
        // so, also while a dialog holds off the idle passes.
        const bool endShown = m_statusShown == QString::fromLatin1(kStatusProgramEnded);
        if (wasAway || (!m_closing && endShown && StatusText() != m_statusShown))
            ListStateChanged();
        return;
    }
    // Not asked from within the read that heard it: the list goes at the
    // next idle pass, and meanwhile the light says the host is there.
    m_askListAgain = true;
    ShowHostThere();
}

void CQueueDoc::OnProgramSilent()
{
    if (std::exchange(m_programAway, true) || m_closing)
        return;
    ListStateChanged();
}

void CQueueDoc::OnProgramEnded()
{
    // Nothing more comes from it: the light shows the list as it stands,
    // and the next request starts a program again.
    m_programAway = false;
    m_listDropped = false;
    if (m_closing || m_connected || m_listsOutstanding > 0) {
        if (!m_closing)
            ListStateChanged();
        return;
    }
    // The host is there and the next request starts a program: what its end
    // left cut is shown as cut, not as a host out of reach. A program that
    // serves again asks for it again, as after a silence.
    m_cutByProgramEnd = true;
    ShowHostThere();
}

bool CQueueDoc::OnRequestRevived(int /*requestCode*/, const QByteArray& key)
{
    const QByteArray list = HostKey(kListKey);
    if (m_closing || !m_listDropped || m_listsOutstanding > 0 || HostKey(key) != list)
        return false;
    // The list asked is answered after all: no second ask.
    m_listDropped = false;
    m_askListAgain = false;
    m_cutByProgramEnd = false;
    ++m_listsOutstanding;
    m_awaiting.push_back(list);
    m_connected = true;
    m_listWhole = m_listWholeAtDrop;
    ShowProgress(true);
    ListStateChanged();
    return true;
}

void CQueueDoc::ListStateChanged()
{
    // The status line changes with the light.
    if (m_listsOutstanding == 0)
        ShowProgress(true);
    for (CQueueDocObserver* observer : Observers())
        observer->OnListStateChanged();
}

void CQueueDoc::ShowHostThere()
{
    m_connected = true;
    ShowProgress(true);
    for (CQueueDocObserver* observer : Observers())
        observer->OnListStateChanged();
}

bool CQueueDoc::OnIdlePass(long idleCount)
{
    if (std::exchange(m_askListAgain, false) && !m_closing && m_listsOutstanding == 0) {
        StartList();
        RequestList();
    }
    // The count shown lags the records by up to the progress interval: once
    // records stop coming (a program gone quiet mid-list), it catches up.
    if (m_listsOutstanding > 0 && m_progressShown.isValid() && m_progressCount != m_received)
        ShowProgress(false);
    // What the conversation became meanwhile (a program found silent or
    // ended, heard again) shows in the status line at the next pass.
    // The light follows with the pane.
    if (m_listsOutstanding == 0 && m_progress && StatusText() != m_statusShown)
        ListStateChanged();
    return PollMonitor(idleCount);
}

bool CQueueDoc::PollMonitor(long /*idleCount*/)
{
    if (!m_monitoring)
        return false;
    const QDateTime now = kwvd::Clock::Now();
    if (now < m_nextPoll)
        return true;
    SendRequest(kHostMonitorPoll, {}, kMonitorKey, 'N', std::nullopt);
    // An interval of 0 would ask on every idle call.
    m_nextPoll = now.addSecs(std::max(m_monitorInterval, 1L));
    return true;
}

// ---- replies

QByteArray CQueueDoc::GetKey() const
{
    return m_awaiting.empty() ? QByteArray() : m_awaiting.front();
}

int CQueueDoc::OnHostMessage(int code, const QByteArray& header, const QByteArray& body)
{
    const DqReplyHeader reply = ParseReplyHeader(header);
    switch (code) {
    case kHostUpdateRecord:
    case kHostNotifyUser:
        // "Updating Record" stays until the request's end: the user still
        // waits on it, and a program that ends before its 98 leaves the
        // wait to the bound.
        if (reply.secondFlag == 'Y')
            AddOrReplace(std::make_unique<CQrecord>(std::string_view(body.constData(), body.size()), m_recordTexts));
        else
            ShowKeyedBox(reply.key, IDS_RECORD_NOT_UPDATED);
        break;
    case kHostRecordDetails:
        DetailsAnswered(reply.key);
        ClearStatus();
        if (reply.firstFlag == 'Y') {
            ShowKeyedBox(reply.key, IDS_RECORD_BUSY);
        } else {
            CQrecord record(body.toStdString(), m_recordTexts);
            // Only the entry asked about goes to the entry dialog: a record
            // of another (or of none) under its key is no answer to it.
            if (HostKey(QByteArray::fromStdString(record.GetField(QueueRecord::kRefField)).trimmed())
                != HostKey(reply.key))
                break;
            // One entry dialog at a time: a later one waits for the one
            // open, so the user meets them in the order asked.
            if (m_editing) {
                m_detailsWaiting.push_back(body);
                break;
            }
            UpdateRecord(record);
        }
        break;
    case kHostListSend:
    case kHostListReceive:
    case kHostListSendReceive:
    case kHostListSendLog:
    case kHostListReceiveLog:
    case kHostListSendReceiveLog: {
        if (m_listsOutstanding > 1)
            break;
        auto record = std::make_unique<CQrecord>(std::string_view(body.constData(), body.size()), m_recordTexts);
        // A record without a Ref is no entry of the host's list: the list
        // is not whole, and the record takes no place in the block.
        if (QByteArray::fromStdString(record->GetField(QueueRecord::kRefField)).trimmed().isEmpty()) {
            ListUnfinished();
            break;
        }
        // A record the block sent twice takes one place of the host's list:
        // counted twice, the next block would start past an entry.
        const std::string ref = record->GetField(QueueRecord::kRefField);
        const std::size_t row = AddOrReplace(std::move(record));
        const auto position = m_positions.find(ref);
        const bool again =
            (position != m_positions.end() && position->second.block == m_block) || m_blockRefsGone.count(ref) != 0;
        if (position != m_positions.end())
            position->second.block = m_block;
        else
            m_blockRefsGone.insert(ref);
        if (m_listed.size() <= row)
            m_listed.resize(row + 1, false);
        m_listed[row] = true;
        if (again)
            break;
        if (m_probingEnd) {
            // The last block again, and one entry past it if the host has one.
            ++m_probeReceived;
            break;
        }
        --m_expected;
        ++m_received;
        ShowProgress(false);
        break;
    }
    case kHostMonitorPoll:
        if (!m_monitor && m_windows != nullptr) {
            CView* owner = GetViews().empty() ? nullptr : GetViews().front();
            m_monitor = m_windows->MakeMonitorWindow(owner);
        }
        if (m_monitor)
            m_monitor->AddMessage(body);
        break;
    case kHostError:
        ClearStatus();
        // The document closes after the box; a list still asked can no
        // longer end whole, or the end of replies read under the box would
        // make every row it never named leave, QUEUE.DVQ's too.
        if (m_listsOutstanding > 0)
            m_listWhole = false;
        ShowBox(LoadResString(IDS_HOST_ERROR_CLOSING));
        return 0;
    case kHostNotAuthorised:
        ClearStatus();
        // A list refused part way is cut there; its box says why.
        if (HostKey(reply.key) == HostKey(kListKey) && m_listsOutstanding > 0) {
            m_unfinishedTold = true;
            ListUnfinished();
        }
        ShowBox(LoadResString(IDS_NOT_AUTHORISED));
        break;
    case kHostEndOfReplies: {
        const QByteArray ended = HostKey(reply.key);
        const auto awaited = std::find(m_awaiting.begin(), m_awaiting.end(), ended);
        if (awaited == m_awaiting.end())
            break;
        m_awaiting.erase(awaited);
        AwaitEnded(ended);
        if (ended != HostKey(kListKey)) {
            // Whatever a reply of another code left in the status line goes
            // with the request's end, unless a later request of the entry
            // (the update after its details) still waits and says so.
            if (ended != HostKey(kMonitorKey)
                && std::find(m_awaiting.begin(), m_awaiting.end(), ended) == m_awaiting.end())
                ClearStatus();
            break;
        }
        --m_listsOutstanding;
        if (m_listsOutstanding == 0) {
            // A full block: the next one, unless its first record number
            // would not fit the payload's four digits.
            const std::optional<int> next =
                m_expected <= 0 && !m_probingEnd ? NextBlockStart(m_received) : std::nullopt;
            if (m_probingEnd) {
                // Records kLargestRecordNumber to m_received came again, and
                // one more if the host holds more than a list can carry.
                m_probingEnd = false;
                if (m_probeReceived > m_received - kLargestRecordNumber + 1)
                    ListTooLong();
                else
                    EndList(m_listWhole);
            } else if (next) {
                m_firstRecord = *next;
                m_expected = BlockSize(m_settings ? m_settings->MaxQRecords : 0);
                if (!RequestList())
                    EndList(false);
            } else if (m_expected <= 0) {
                // A full block the four digits cannot follow: the block from
                // the last number they can hold, one entry longer, tells
                // whether the host holds more than a list can carry.
                m_probingEnd = true;
                m_probeReceived = 0;
                m_firstRecord = kLargestRecordNumber;
                m_expected = std::min(kLargestRecordNumber, m_received - kLargestRecordNumber + 2);
                if (!RequestList()) {
                    m_probingEnd = false;
                    EndList(false);
                }
            } else {
                EndList(m_listWhole);
            }
        }
        if (m_listsOutstanding == 0) {
            ShowProgress(true);
            for (CQueueDocObserver* observer : Observers())
                observer->OnListStateChanged();
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

void CQueueDoc::KnowPositions()
{
    if (m_positionsKnown)
        return;
    // Each Ref keeps its block; one the block sent whose row has gone is
    // kept aside until the next block.
    std::unordered_map<std::string, Position> before;
    before.swap(m_positions);
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        std::string ref = m_records[i]->GetField(QueueRecord::kRefField);
        const auto old = before.find(ref);
        m_positions.emplace(std::move(ref),
                            Position{static_cast<std::uint32_t>(i), old == before.end() ? 0 : old->second.block});
    }
    for (const auto& [ref, position] : before)
        if (position.block == m_block && m_positions.count(ref) == 0)
            m_blockRefsGone.insert(ref);
    m_positionsKnown = true;
}

std::size_t CQueueDoc::AddOrReplace(std::unique_ptr<CQrecord> record)
{
    CQrecord* added = record.get();
    KnowPositions();
    const auto [position, isNew] = m_positions.emplace(record->GetField(QueueRecord::kRefField),
                                                       Position{static_cast<std::uint32_t>(m_records.size()), 0});
    if (!isNew) {
        std::unique_ptr<CQrecord>& listed = m_records[position->second.row];
        std::unique_ptr<CQrecord> old = std::move(listed);
        listed = std::move(record);
        for (CQueueDocObserver* observer : Observers())
            observer->OnRecordReplaced(added, old.get());
        return position->second.row;
    }
    m_records.push_back(std::move(record));
    for (CQueueDocObserver* observer : Observers())
        observer->OnRecordAdded(added);
    return m_records.size() - 1;
}

int CQueueDoc::OnRequestFault(int /*requestCode*/, const QByteArray& key, bool dropped)
{
    const QByteArray faulted = HostKey(key);
    const bool list = faulted == HostKey(kListKey);
    // The conversation has told the user (a refused reply, silence).
    if (list && dropped && m_listsOutstanding > 0) {
        m_listWholeAtDrop = m_listWhole;
        m_listDropped = true;
    }
    if (list) {
        m_unfinishedTold = true;
        ListUnfinished();
    }
    if (!dropped)
        return 1;
    const auto awaited = std::find(m_awaiting.begin(), m_awaiting.end(), faulted);
    if (awaited != m_awaiting.end()) {
        m_awaiting.erase(awaited);
        AwaitEnded(faulted);
    }
    if (faulted != HostKey(kMonitorKey))
        ClearStatus();
    if (list && m_listsOutstanding > 0) {
        --m_listsOutstanding;
        m_connected = false;
        if (m_listsOutstanding == 0) {
            ShowProgress(true);
            for (CQueueDocObserver* observer : Observers())
                observer->OnListStateChanged();
        }
    }
    return 1;
}

void CQueueDoc::EndList(bool whole)
{
    m_listWhole = whole;
    if (!whole)
        return;
    m_rowsWholeBefore = m_rowsWhole;
    KeepOnlyListed();
    m_pruned = true;
    m_rowsWhole = true;
    m_rowsCut = false;
}

void CQueueDoc::ListTooLong()
{
    const bool whole = m_listWhole;
    // What came is the beginning of the host's list: the rows it named stay,
    // and are kept marked as cut.
    EndList(whole);
    m_listWhole = false;
    if (!whole)
        return;
    m_rowsWhole = false;
    m_rowsCut = true;
    // The light and the status line say so before the box.
    ListStateChanged();
    if (!std::exchange(m_unfinishedTold, true) && m_conversation != nullptr)
        ShowBox(QString::fromLatin1(kMsgListTooLong).arg(m_conversation->RemoteProgram()));
}

void CQueueDoc::OnUnansweredReply(const DqReplyHeader& reply, const QByteArray& key, const QByteArray& body)
{
    if (m_closing)
        return;
    if (reply.code == kHostUpdateRecord) {
        TakeUpdateEcho(reply, body);
        return;
    }
    if (key != HostKey(kListKey))
        return;
    const int code = reply.code;
    if (m_listsOutstanding == 0) {
        if (!IsHostListCode(code) || !m_listWhole)
            return;
        if (!body.isEmpty()) {
            auto record = std::make_unique<CQrecord>(std::string_view(body.constData(), body.size()), m_recordTexts);
            KnowPositions();
            if (m_positions.count(record->GetField(QueueRecord::kRefField)) != 0)
                return;
            // The list ended early: the rows it left out come back, and the
            // record joins them.
            if (m_pruned) {
                for (auto& left : m_leftRows)
                    AddOrReplace(std::move(left));
                m_leftRows.clear();
                m_rowsWhole = m_rowsWholeBefore;
                m_pruned = false;
            }
            AddOrReplace(std::move(record));
        }
    }
    ListUnfinished();
}

// The host echoes an update it took with the entry as it now stands. An
// echo that came after its request was ended (a stray end of replies took
// the request's place) still tells the truth: the listed row takes it, and
// only a listed row, since the echo says nothing of the list.
void CQueueDoc::TakeUpdateEcho(const DqReplyHeader& reply, const QByteArray& body)
{
    if (reply.secondFlag != 'Y' || body.isEmpty())
        return;
    auto record = std::make_unique<CQrecord>(std::string_view(body.constData(), body.size()), m_recordTexts);
    KnowPositions();
    if (m_positions.count(record->GetField(QueueRecord::kRefField)) == 0)
        return;
    AddOrReplace(std::move(record));
}

void CQueueDoc::ListUnfinished()
{
    const bool wasWhole = std::exchange(m_listWhole, false);
    // The light turns amber before the box says why.
    if (wasWhole && m_listsOutstanding == 0) {
        ShowProgress(true);
        for (CQueueDocObserver* observer : Observers())
            observer->OnListStateChanged();
    }
    if (!std::exchange(m_unfinishedTold, true) && m_conversation != nullptr)
        ShowBox(QString::fromLatin1(kMsgListUnfinished).arg(m_conversation->RemoteProgram()));
}

void CQueueDoc::KeepOnlyListed()
{
    std::vector<std::unique_ptr<CQrecord>> gone;
    std::vector<std::unique_ptr<CQrecord>> kept;
    kept.reserve(m_records.size());
    for (std::size_t row = 0; row < m_records.size(); ++row) {
        if (row < m_listed.size() && m_listed[row])
            kept.push_back(std::move(m_records[row]));
        else
            gone.push_back(std::move(m_records[row]));
    }
    m_records = std::move(kept);
    m_listed.assign(m_records.size(), true);
    m_positionsKnown = false;
    // The views let go of the rows before the records go.
    if (!gone.empty())
        UpdateAllViews(nullptr);
    m_leftRows = std::move(gone);
}

std::vector<CQueueDocObserver*> CQueueDoc::Observers() const
{
    std::vector<CQueueDocObserver*> observers;
    for (CView* view : GetViews()) {
        if (auto* observer = dynamic_cast<CQueueDocObserver*>(view))
            observers.push_back(observer);
    }
    return observers;
}

CQrecord* CQueueDoc::GetNextRecord(std::size_t& position) const
{
    if (position == 0 || position > m_records.size()) {
        position = 0;
        return nullptr;
    }
    CQrecord* record = m_records[position - 1].get();
    position = position < m_records.size() ? position + 1 : 0;
    return record;
}

void CQueueDoc::ActivateViews()
{
    if (m_activateViews)
        m_activateViews();
}

// ---- what the user sees

void CQueueDoc::ClearStatus()
{
    if (m_frame == nullptr)
        return;
    // The details of another entry are still to come: the user still waits.
    const bool detailsAwaited =
        std::any_of(m_detailsAsked.begin(), m_detailsAsked.end(), [](const DetailsAsk& ask) { return !ask.answered; });
    if (detailsAwaited)
        m_frame->ShowMessage(QString::fromLatin1(kRequestingDetails), kMessageIcon);
    else
        m_frame->ShowMessage(QString(), 0);
}

void CQueueDoc::DetailsAnswered(const QByteArray& key)
{
    const QByteArray answered = HostKey(key);
    const auto ask = std::find_if(m_detailsAsked.begin(), m_detailsAsked.end(), [&](const DetailsAsk& asked) {
        return asked.key == answered && asked.ahead == 0 && !asked.answered;
    });
    if (ask != m_detailsAsked.end())
        ask->answered = true;
}

void CQueueDoc::AwaitEnded(const QByteArray& key)
{
    for (auto ask = m_detailsAsked.begin(); ask != m_detailsAsked.end();) {
        if (ask->key != key) {
            ++ask;
        } else if (ask->ahead == 0) {
            ask = m_detailsAsked.erase(ask);
        } else {
            --ask->ahead;
            ++ask;
        }
    }
}

void CQueueDoc::ShowBox(const QString& text)
{
    Prompts().MessageBox(text, {}, MB_OK);
}

void CQueueDoc::ShowKeyedBox(const QByteArray& key, UINT stringId)
{
    ShowBox(QString::fromLatin1(key) + LoadResString(stringId));
}

void CQueueDoc::ShowProgress(bool force)
{
    if (!m_progress)
        return;
    if (m_listsOutstanding == 0) {
        m_progressShown = QDateTime();
    } else {
        const QDateTime now = kwvd::Clock::Now();
        if (!force && m_progressShown.isValid() && m_progressShown.msecsTo(now) < kProgressIntervalMs
            && m_progressShown <= now)
            return;
        m_progressShown = now;
        m_progressCount = m_received;
    }
    m_statusShown = StatusText();
    m_progress(m_statusShown);
}

QString CQueueDoc::StatusText() const
{
    switch (State()) {
    case ListState::Arriving:
        return QString::fromLatin1(kReceivingQueue).arg(m_received);
    case ListState::NotConnected:
        return QString::fromLatin1(kNotConnected);
    case ListState::NotWhole:
        return QString::fromLatin1(kStatusListNotComplete);
    case ListState::ProgramSilent:
        return QString::fromLatin1(kStatusProgramSilent);
    case ListState::ProgramEnded:
        return QString::fromLatin1(kStatusProgramEnded);
    case ListState::Whole:
        break;
    }
    return {};
}
