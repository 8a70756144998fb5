// Seeded sweep of the conversation with the host's fax program: every seed
// makes a schedule of faults the fake program plays (over the list, Info,
// update, delete, hold and release, the fax's pages and the message poll)
// and a sequence of the user's actions, then plays them with the idle
// driver reading as in the program, a modal window open at times, and
// checks after every step that
//   - a list or fax is shown whole only when the host's was, and a cut one
//     is told; a cut fax shows the host's lines up to its cut and nothing
//     after it,
//   - an entry dialog opens only on the entry the user asked about,
//   - an update the host took shows in its row, or the user is told,
//   - at most one host program serves the queue pair at any moment,
//   - no reply is left unread once the idle passes had their turn,
//   - every action ends with its result or one box, also behind a program
//     that hangs,
//   - the status line is clear once nothing is asked,
//   - at every moment the light is dark ("Not connected") only while the
//     host is not reached (never while its program runs silent: amber,
//     "does not answer"), green whenever the list is whole and
//     no list request is out (also after the program ended), and the status
//     pane says what the list is at: not whole, its program silent or
//     ended, or nothing when all is well,
//   - a box is a modal window: the replies that come while it is open are
//     read then, as the program reads them,
//   - the start-up question about active queues comes only at start-up.
//
// KWVD_SWEEP_SEED=N replays seed N alone; KWVD_SWEEP_SEEDS=N runs seeds 1
// to N (CI runs kCiSeeds). A failing seed prints its schedule.
//
// The fault classes walk every kind of request with a wrong-coded reply
// and a reply one byte too long or too short at each position of its
// answer, the program's exit after each, and the queues deleted once it
// answered; CI runs
// the cells of kCiClassCells, KWVD_SWEEP_CLASS=all every cell,
// KWVD_SWEEP_CLASS=<name> one. The same-key walk asks every kind of
// request again right after its bound passed, the program answering the
// two in either order (same variables; CI runs kCiSameKeyCells).

#include "faxclient/ClientIdleDriver.h"
#include "faxclient/ClientMessages.h"
#include "faxclient/FaxDoc.h"
#include "faxclient/tests/QueueDocTestSupport.h"
#include "platform/clientaccess/CommandRunner.h"
#include "platform/ui/StringTable.h"
#include "tests/support/SweepSeeds.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace conversation_sweep {

constexpr int kCiSeeds = 4;
constexpr int kEntries = 8;
constexpr int kPages = 4;
constexpr int kLinesPerPage = 9;
constexpr std::chrono::milliseconds kBound{900};
// The drain passes while nothing is asked, closer than the program's second
// so that a step settles sooner.
constexpr int kDrainInterval = 200;
// However slowly a loaded machine lets the host answer, a step ends by then.
constexpr int kSettleCapMs = 30000;
// A list of a few dozen blocks comes whole under a dialog by then.
constexpr int kListUnderDialogMs = 10000;
// The entry's From, as the queue record numbers it.
constexpr int kFromField = 26;
const QString kNotConnected = QStringLiteral("Not connected to the host");

enum class Act {
    Refresh,
    Info,
    Update,
    Delete,
    Hold,
    Release,
    Fax,
    Poll,
    ModalWhileAsking, // an Info asked while a modal window is open
    OperatorStart,    // a program started by hand on the client's queues
    OperatorEndJob,   // the operator ends a program that hangs
    AwaitLate,        // until the answers that came past their bound are in
    RefreshTwice,     // Refresh pressed twice, the second before the first list came
    AwaitProgramEnd,  // until every program has ended by itself
    InfoTwice,        // Info on the entry and the next, the second before the first answer
    RestartMidList,   // a list asked, and asked again while it arrives, with the test's act beside it
};

const char* ActName(Act act)
{
    switch (act) {
    case Act::Refresh:
        return "refresh";
    case Act::Info:
        return "info";
    case Act::Update:
        return "update";
    case Act::Delete:
        return "delete";
    case Act::Hold:
        return "hold";
    case Act::Release:
        return "release";
    case Act::Fax:
        return "fax";
    case Act::Poll:
        return "poll";
    case Act::ModalWhileAsking:
        return "modal+info";
    case Act::OperatorStart:
        return "operator-start";
    case Act::OperatorEndJob:
        return "operator-end-job";
    case Act::AwaitLate:
        return "await-late";
    case Act::RefreshTwice:
        return "refresh-twice";
    case Act::AwaitProgramEnd:
        return "await-program-end";
    case Act::InfoTwice:
        return "info-twice";
    case Act::RestartMidList:
        return "restart-mid-list";
    }
    return "?";
}

struct Action
{
    Act act;
    int row;
};

struct Plan
{
    unsigned seed = 0;
    QJsonArray faults;
    std::vector<Action> actions;

    std::string Describe() const
    {
        std::ostringstream out;
        out << "seed " << seed << " (replay: KWVD_SWEEP_SEED=" << seed
            << ")\n  faults: " << QJsonDocument(faults).toJson(QJsonDocument::Compact).toStdString() << "\n  actions:";
        for (const Action& action : actions)
            out << ' ' << ActName(action.act) << '(' << action.row << ')';
        return out.str();
    }
};

// The request codes a fault may fall on, and the faults.
constexpr int kFaultedCodes[] = {11, 10, 1, 5, 60};

QJsonObject MakeFault(std::mt19937& random, int code)
{
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    QJsonObject fault{{QStringLiteral("request"), code}, {QStringLiteral("times"), 1}};
    // Which of the requests of that code it hits (the opening list's three
    // blocks are the first three 11s).
    fault.insert(QStringLiteral("skip"), code == 11 ? pick(3, 5) : pick(0, 1));
    const int bound = static_cast<int>(kBound.count());
    static constexpr int kStrayCodes[] = {0, 98, 10, 11, 5, 1, 60, 80};
    switch (pick(0, 12)) {
    case 0:
        fault.insert(QStringLiteral("strayCode"), kStrayCodes[pick(0, 7)]);
        fault.insert(QStringLiteral("at"), pick(0, 2));
        break;
    case 1:
        fault.insert(QStringLiteral("wrongCode"), kStrayCodes[pick(0, 7)]);
        fault.insert(QStringLiteral("at"), pick(0, 3));
        break;
    case 2:
        fault.insert(QStringLiteral("extra98"), true);
        break;
    case 3:
        fault.insert(QStringLiteral("doubled"), true);
        break;
    case 4:
        fault.insert(QStringLiteral("lengthDelta"), pick(0, 1) ? 1 : -1);
        fault.insert(QStringLiteral("at"), pick(0, 2));
        break;
    case 5:
        fault.insert(QStringLiteral("delayMs"), bound / 2);
        break;
    case 6:
        // Late beyond the bound while later requests are served.
        fault.insert(QStringLiteral("silentMs"), bound * 2);
        break;
    case 7:
        fault.insert(QStringLiteral("exitAfter"), pick(0, 3));
        break;
    case 8:
        fault.insert(QStringLiteral("deleteQueuesMs"), pick(0, bound / 3));
        break;
    case 9:
        // A program that took the request and hangs.
        fault.insert(QStringLiteral("delayMs"), 60000);
        break;
    case 10:
        fault.insert(QStringLiteral("late98Ms"), pick(50, bound));
        fault.insert(QStringLiteral("lateCode"), kStrayCodes[pick(0, 7)]);
        break;
    case 11:
        fault.insert(QStringLiteral("againMs"), pick(50, bound));
        break;
    default:
        // Late within the bound, the answer split.
        fault.insert(QStringLiteral("groupOf"), 2);
        fault.insert(QStringLiteral("pauseMs"), bound / 3);
        break;
    }
    return fault;
}

Plan MakePlan(unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    Plan plan;
    plan.seed = seed;
    std::vector<int> codes;
    for (int n = pick(1, 2); n > 0; --n) {
        codes.push_back(kFaultedCodes[pick(0, 4)]);
        plan.faults.append(MakeFault(random, codes.back()));
    }
    static constexpr Act kActs[] = {Act::Refresh, Act::Info,   Act::Update,       Act::Delete,           Act::Hold,
                                    Act::Release, Act::Fax,    Act::Poll,         Act::ModalWhileAsking, Act::Fax,
                                    Act::Refresh, Act::Update, Act::OperatorStart};
    for (int n = 0; n < 7; ++n)
        plan.actions.push_back({kActs[pick(0, static_cast<int>(std::size(kActs)) - 1)], pick(0, kEntries - 1)});
    // Each fault meets its request at least twice: its actions replace two
    // of the random ones.
    for (const int code : codes) {
        const Act act = code == 11   ? Act::Refresh
                        : code == 10 ? Act::Info
                        : code == 1  ? Act::Update
                        : code == 5  ? Act::Fax
                                     : Act::Poll;
        for (int n = 0; n < 2; ++n)
            plan.actions[static_cast<std::size_t>(pick(0, 6))] = {act, pick(0, kEntries - 1)};
    }
    return plan;
}

QByteArray Ref(int row)
{
    return QStringLiteral("R%1").arg(row + 1, 5, 10, QLatin1Char('0')).toLatin1();
}

// The text of a page as the host holds it: lines long enough that a fax
// takes several replies.
QByteArray PageLine(int row, int page, int line)
{
    return Ref(row) + " page " + QByteArray::number(page + 1) + " line " + QByteArray::number(line + 1)
           + " of the sweep's sample fax text";
}

QByteArray PageStream(int row)
{
    QByteArray stream;
    for (int page = 0; page < kPages; ++page) {
        for (int line = 0; line < kLinesPerPage; ++line)
            stream += PageLine(row, page, line) + '\n';
        stream += '\f';
    }
    return stream;
}

// A fax view that records the hints.
class FaxHints : public CView
{
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        if (hint == FaxDocHint::EndOfImage)
            ended = true;
    }
    bool ended = false;
};

// A message box as the program shows it: modal, with the idle driver
// reading the replies that come while the user reads it. The fixture's
// scripted service answers and records it.
class ModalBoxes : public ScriptedPromptService
{
public:
    ModalBoxes(std::shared_ptr<ScriptedPromptService> inner, std::function<void()> whileOpen)
        : m_inner(std::move(inner)), m_whileOpen(std::move(whileOpen))
    {}

protected:
    int DoMessageBox(const QString& text, const QString& caption, UINT type) override
    {
        if (!std::exchange(m_open, true)) {
            m_whileOpen();
            m_open = false;
        }
        return m_inner->MessageBox(text, caption, type);
    }

private:
    std::shared_ptr<ScriptedPromptService> m_inner;
    std::function<void()> m_whileOpen;
    bool m_open = false;
};

class Sweep : public QueueDocTest
{
protected:
    void SetUp() override
    {
        QueueDocTest::SetUp();
        requestBound = kBound;
        m_scriptedPrompts = SetPrompts(std::make_shared<ModalBoxes>(prompts.Service(), [this] { WhileBoxOpen(); }));
    }
    // The rest of the answer in hand comes while the box is open; a box
    // shown over a program that went quiet waits no longer than a bound.
    void WhileBoxOpen()
    {
        if (!conversation)
            return;
        if (dialogsWaitForList) {
            WaitForListUnderDialog();
            return;
        }
        const bool modal = std::exchange(m_modal, true);
        WaitWatching([&] { return conversation->PendingRequests() == 0; }, static_cast<int>(kBound.count()));
        // Whatever the box is about was marked before it showed.
        CheckShown(true);
        m_modal = modal;
    }
    // A dialog kept open while a list is asked: the list keeps coming under
    // it, as it does under the Options sheet.
    void WaitForListUnderDialog()
    {
        if (!document || m_queueClosed || document->ListsOutstanding() == 0)
            return;
        const bool modal = std::exchange(m_modal, true);
        const qsizetype asked = LogLines(QStringLiteral("request code=11")).size();
        if (!WaitWatching([&] { return document->IsListComplete(); }, kListUnderDialogMs))
            Fail("the list stalled under the dialog: " + std::to_string(document->RecordsReceived()) + " of "
                 + std::to_string(entries) + " entries, "
                 + std::to_string(LogLines(QStringLiteral("request code=11")).size() - asked)
                 + " blocks asked while it was open");
        m_modal = modal;
    }
    void TearDown() override
    {
        SetPrompts(m_scriptedPrompts);
        m_faxes.clear();
        QueueDocTest::TearDown();
    }

public:
    void Fail(const std::string& what)
    {
        if (m_failure.empty())
            m_failure = "step " + std::to_string(m_step) + " " + m_stepName + ": " + what;
    }
    bool Failed() const { return !m_failure.empty(); }

    // Programs alive that have not ended: never two on the queue pair.
    void SampleOnePrograms()
    {
        int alive = 0;
        QStringList lines = LogLines();
        for (const pid_t pid : FakePids()) {
            const QString prefix = QStringLiteral("pid=%1 end").arg(pid);
            const bool ended =
                std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(prefix); });
            if (!ended && Alive(pid))
                ++alive;
        }
        if (alive > 1)
            Fail(std::to_string(alive) + " host programs at once on the queue pair");
    }

    // The light and the status pane, as the queue window shows them from
    // the document: dark only while the program is silent or gone.
    void SampleLight()
    {
        if (!document || m_queueClosed)
            return;
        if (document->ListsOutstanding() > 0) {
            // Asked, and on its way to a program that runs: the status pane
            // says what comes, not what was before.
            if (document->IsConnected() && !progress.isEmpty() && progress.back() == kNotConnected)
                Fail("the status pane says \"" + kNotConnected.toStdString() + "\" while the list is asked");
            m_paneWrongSince.reset();
            return;
        }
        // Green says the list is whole: never while its program is silent
        // past a bound (it may be changing it), always when the list came
        // whole and nothing was heard against it, also after the program
        // ended or its queues went (the next request starts both again).
        if (document->ShowsComplete() && conversation->HostProgramSilent())
            Fail("the light is green while the host program is silent past a bound");
        if (document->IsListComplete() && !conversation->HostProgramSilent() && !document->ShowsComplete())
            Fail(std::string("the light is amber with the list whole and no list request out (program ")
                 + (conversation->HostProgramRunning() ? "running" : "gone") + ")");
        // A program that answers no more is no host out of reach: amber,
        // as a silent detail or page request shows it.
        if (document->State() == CQueueDoc::ListState::NotConnected && conversation->HostProgramSilent())
            Fail("the light is dark (\"" + kNotConnected.toStdString()
                 + "\") while the host program runs and is silent past a bound");
        // A program that ended leaves the host there: the next request
        // starts one, and a list it cut shows cut (amber).
        if (!document->IsConnected() && !conversation->HostProgramSilent() && !conversation->QueuesLost())
            Fail(std::string("the light is dark (\"") + kNotConnected.toStdString() + "\") though the host program "
                 + (conversation->HostProgramRunning() ? "answers" : "ended and the host is there"));
        // The status pane says what the light cannot: why the list is not
        // whole, or that its program is silent or gone. It may lag the
        // conversation by an idle pass, no more.
        const auto [pane, state] = PaneFor();
        if (progress.isEmpty() || progress.back() == pane) {
            m_paneWrongSince.reset();
            return;
        }
        if (!m_paneWrongSince)
            m_paneWrongSince = conversation->IdleReads();
        else if (conversation->IdleReads() > *m_paneWrongSince + 2)
            Fail("the status pane says \"" + progress.back().toStdString() + "\" where " + state + " (\""
                 + pane.toStdString() + "\")");
    }

    // What the first status pane must say with no list asked, and why.
    std::pair<QString, std::string> PaneFor() const
    {
        if (conversation->HostProgramSilent())
            return {QString::fromLatin1(kStatusProgramSilent), "the host program is silent past a bound"};
        if (!document->IsConnected())
            return {kNotConnected, "the host is not reached"};
        if (!document->IsListComplete())
            return {QString::fromLatin1(kStatusListNotComplete), "the list is not whole"};
        if (conversation->QueuesOpen() && !conversation->HostProgramRunning())
            return {QString::fromLatin1(kStatusProgramEnded), "the host program ended"};
        return {QString(), "the list is whole and its program serves"};
    }

    bool WaitWatching(const std::function<bool()>& condition, int ms)
    {
        return QTest::qWaitFor(
            [&] {
                SampleOnePrograms();
                SampleLight();
                SampleStatusLine();
                SampleServing();
                return condition();
            },
            ms);
    }

    // Whether the user waits on an answer: a list, a fax, the details of an
    // entry asked about, an update the user made.
    bool UserWaits()
    {
        ForgetEndedAsks();
        if (conversation->PendingRequests() == 0)
            return false;
        if (document && !m_queueClosed && document->ListsOutstanding() > 0)
            return true;
        for (const FaxShown& shown : m_faxes) {
            if (!m_closed.count(shown.fax.get()) && shown.fax->RequestOutstanding())
                return true;
        }
        return !m_detailsWaited.empty() || !m_updating.empty();
    }
    // Entries whose request ended are forgotten at once, also while nothing
    // is out: one left from an ended ask would take the silent release sent
    // after a later dialog of its entry for a wait.
    void ForgetEndedAsks()
    {
        if (!document || m_queueClosed) {
            m_detailsWaited.clear();
            m_updating.clear();
            return;
        }
        const std::deque<QByteArray>& awaiting = document->AwaitingKeys();
        for (std::vector<QByteArray>* refs : {&m_detailsWaited, &m_updating})
            std::erase_if(*refs, [&](const QByteArray& ref) {
                return std::find(awaiting.begin(), awaiting.end(), ref) == awaiting.end();
            });
    }

    // The status line's last words, for a failure.
    std::string LastMessages() const
    {
        std::string said;
        for (std::size_t at = frame.messages.size() > 4 ? frame.messages.size() - 4 : 0; at < frame.messages.size();
             ++at)
            said += " | \"" + frame.messages[at].text.toStdString() + "\"";
        return said;
    }
    // While the user waits on an answer, the status line (the message
    // window or the first pane, as the program shows them) says something.
    // It may lag by two idle reads, as the pane may.
    void SampleStatusLine()
    {
        if (!conversation)
            return;
        const bool messageShown = !frame.messages.empty() && !frame.messages.back().text.isEmpty();
        const bool paneShown = !progress.isEmpty() && !progress.back().isEmpty();
        if (!UserWaits() || messageShown || paneShown) {
            m_statusEmptySince.reset();
            return;
        }
        if (!m_statusEmptySince)
            m_statusEmptySince = conversation->IdleReads();
        else if (conversation->IdleReads() > *m_statusEmptySince + 2)
            Fail("the status line is empty while the user waits on an answer (pending "
                 + std::to_string(conversation->PendingRequests()) + ", held "
                 + std::to_string(conversation->HeldRequests()) + ", silent "
                 + std::to_string(conversation->HostProgramSilent()) + ")" + LastMessages());
    }

    // For each program, the idle read at which its handshake was seen, and
    // at which its first request after it was: a request waiting when a
    // program comes to serve goes to it at once.
    void SampleServing()
    {
        if (!m_watchServing || !conversation)
            return;
        static const QRegularExpression line(QStringLiteral("^pid=(\\d+) (reply|request) code=(\\d\\d)"));
        const QStringList lines = LogLines();
        for (qsizetype at = m_servingLinesRead; at < lines.size(); ++at) {
            const QRegularExpressionMatch match = line.match(lines[at]);
            if (!match.hasMatch())
                continue;
            const pid_t pid = static_cast<pid_t>(match.captured(1).toInt());
            const bool reply = match.captured(2) == QLatin1String("reply");
            const int code = match.captured(3).toInt();
            // A program found by the probe is asked nothing more to open:
            // a second opening request straight after the first is a probe
            // too many.
            if (!reply && code == 0 && m_lastRequestCode.count(pid) && m_lastRequestCode[pid] == 0)
                Fail("program " + std::to_string(pid) + " was sent two opening requests in a row");
            if (!reply)
                m_lastRequestCode[pid] = code;
            if (reply && code == 0)
                m_handshakeRead.try_emplace(pid, conversation->IdleReads());
            else if (!reply && code != 0 && code != 99 && m_handshakeRead.count(pid))
                m_firstRequestRead.try_emplace(pid, conversation->IdleReads());
        }
        m_servingLinesRead = lines.size();
    }

    // Until nothing is asked (or the requests wait on a program known to be
    // silent) and a later idle read found the receive queue empty.
    bool Settle()
    {
        // A program that is only slow answers within a few bounds; behind
        // one that stays silent the requests wait, and the user is told.
        // Silence is counted from the host's last word, so that a loaded
        // machine that answers slowly is not taken for a silent host.
        const auto silence = std::chrono::milliseconds(kBound * 4);
        auto lastWord = std::chrono::steady_clock::now();
        qsizetype logLines = -1;
        int pending = -1;
        if (!WaitWatching(
                [&] {
                    if (conversation->PendingRequests() == 0
                        || (conversation->HostProgramSilent() && Boxes() > m_boxesAtStep))
                        return true;
                    const qsizetype lines = LogLines().size();
                    if (lines != logLines || conversation->PendingRequests() != pending) {
                        logLines = lines;
                        pending = conversation->PendingRequests();
                        lastWord = std::chrono::steady_clock::now();
                    }
                    return std::chrono::steady_clock::now() - lastWord > silence;
                },
                kSettleCapMs)
            || (conversation->PendingRequests() != 0
                && !(conversation->HostProgramSilent() && Boxes() > m_boxesAtStep))) {
            Fail("requests still outstanding past every bound, with no word: "
                 + std::to_string(conversation->PendingRequests()));
            return false;
        }
        // The idle passes may first make lost queues again, start a program
        // and take a list asked again: on a loaded machine that takes a
        // while, and only a queue never read empty fails.
        const long reads = conversation->IdleReads();
        if (!WaitWatching(
                [&] {
                    // Queues found gone have nothing more to read.
                    return conversation->QueuesLost()
                           || (conversation->IdleReads() > reads + 1 && !conversation->LastIdleReadTookMessage());
                },
                kSettleCapMs)) {
            Fail("no idle read found the receive queue empty: replies left unread");
            return false;
        }
        return true;
    }

    int Boxes() const { return static_cast<int>(prompts.Texts().size()); }

    // How long the host programs have written nothing.
    std::chrono::milliseconds QuietFor() const
    {
        const QDateTime last = QFileInfo(LogPath()).lastModified();
        return std::chrono::milliseconds(last.isValid() ? last.msecsTo(QDateTime::currentDateTime()) : 0);
    }

    // The fax as the document holds it: page by page, the text of its lines.
    static std::vector<QByteArray> FaxText(CFaxDoc& fax)
    {
        std::vector<QByteArray> pages;
        for (int page = 0; page < fax.PageCount(); ++page) {
            QByteArray text;
            int line = -1;
            for (CFaxMember* member = fax.GetFirstMember(page); member; member = fax.GetNextMember()) {
                if (member->GetLine() != line && line >= 0)
                    text += '\n';
                line = member->GetLine();
                text += QByteArray::fromStdString(member->GetText());
            }
            if (line >= 0)
                text += '\n';
            pages.push_back(text);
        }
        return pages;
    }
    // Where a fax shows what the host did not send there: any page but the
    // last one shown differs from the host's, or the last one holds more
    // than the beginning of the host's (its last line may be cut short).
    // Empty when the fax shows the host's pages up to a cut.
    static std::string Stitched(const std::vector<QByteArray>& shown, const std::vector<QByteArray>& host)
    {
        int last = static_cast<int>(shown.size()) - 1;
        while (last >= 0 && shown[static_cast<std::size_t>(last)].isEmpty())
            --last;
        for (int page = 0; page <= last; ++page) {
            const QByteArray& text = shown[static_cast<std::size_t>(page)];
            if (page >= static_cast<int>(host.size()))
                return "page " + std::to_string(page + 1) + " is no page of the host's";
            const QByteArray& hostText = host[static_cast<std::size_t>(page)];
            if (page < last ? text == hostText : hostText.startsWith(text.chopped(1)))
                continue;
            const QList<QByteArray> lines = text.split('\n');
            const QList<QByteArray> hostLines = hostText.split('\n');
            for (qsizetype line = 0; line < lines.size(); ++line) {
                if (line >= hostLines.size() || lines[line] != hostLines[line])
                    return "page " + std::to_string(page + 1) + " line " + std::to_string(line + 1) + " shows \""
                           + lines[line].toStdString() + "\" where the host has \""
                           + (line < hostLines.size() ? hostLines[line].toStdString() : std::string()) + "\"";
            }
            return "page " + std::to_string(page + 1) + " ends early and yet pages follow";
        }
        return {};
    }
    static std::vector<QByteArray> HostFaxText(int row)
    {
        std::vector<QByteArray> pages;
        for (int page = 0; page < kPages; ++page) {
            QByteArray text;
            for (int line = 0; line < kLinesPerPage; ++line)
                text += PageLine(row, page, line) + '\n';
            pages.push_back(text);
        }
        return pages;
    }

    // The operator CALLs the program on the client's queues from a host
    // session: the host's job list shows it, the client's job log does not.
    void StartByHand()
    {
        if (!QueueExists("AAAAAAI") || !QueueExists("AAAAAAO"))
            return;
        // Only where no program serves: the operator's program then is the
        // one the client must find.
        for (const pid_t pid : FakePids()) {
            if (Alive(pid) && !LogLines(QStringLiteral("pid=%1 end").arg(pid)).size())
                return;
        }
        const qsizetype started = LogLines(QStringLiteral(" start")).size();
        std::vector<kwvd::clientaccess::HostMessage> messages;
        if (kwvd::clientaccess::RunHostCommand(QString::fromLatin1(kSystem),
                                               QStringLiteral("CALL PGM(KWVD/FAXPGM) PARM(AAAAAAI AAAAAAO)"), &messages)
            != kCwbOk) {
            Fail("the operator's CALL failed");
            return;
        }
        ++m_operatorCalls;
        WaitWatching([&] { return LogLines(QStringLiteral(" start")).size() > started; }, 5000);
    }
    // The CALLs the client made (the operator's are in the job log too).
    qsizetype ClientCalls() const { return Calls().size() - m_operatorCalls; }

    // Programs that hang: the operator ends their jobs.
    void EndHungJobs()
    {
        for (const pid_t pid : FakePids()) {
            if (Alive(pid) && LogLines(QStringLiteral("pid=%1 end").arg(pid)).isEmpty())
                ::kill(pid, SIGKILL);
        }
    }

    // One entry through the entry dialog: Info, then the dialog changes what
    // the action changes.
    void AskInfo(int row, const std::function<void(CQrecord&)>& change)
    {
        const QByteArray ref = Ref(row);
        CQrecord* record = nullptr;
        for (const auto& candidate : document->Records()) {
            if (candidate->GetField(QueueRecord::kRefField) == ref.toStdString())
                record = candidate.get();
        }
        if (record == nullptr)
            return;
        m_asked.push_back(ref);
        windows.edit = [this, change](CQrecord& shown) {
            const QByteArray shownRef = QByteArray::fromStdString(shown.GetField(QueueRecord::kRefField)).trimmed();
            const auto asked = std::find(m_asked.begin(), m_asked.end(), shownRef);
            if (asked == m_asked.end())
                Fail("the entry dialog opened on " + shownRef.toStdString() + ", which nobody asked about");
            else
                m_asked.erase(asked);
            if (const auto waited = std::find(m_detailsWaited.begin(), m_detailsWaited.end(), shownRef);
                waited != m_detailsWaited.end())
                m_detailsWaited.erase(waited);
            ++m_dialogs;
            dialogOrder.push_back(shownRef);
            if (m_dialogOpen)
                Fail("the entry dialog of " + shownRef.toStdString() + " opened over another one");
            const bool open = std::exchange(m_dialogOpen, true);
            if (dialogsWaitForList)
                WaitForListUnderDialog();
            if (dialogsStayOpen) {
                // Open while every other answer comes in.
                const bool modal = std::exchange(m_modal, true);
                WaitWatching([&] { return conversation->PendingRequests() == 0; }, static_cast<int>(kBound.count()));
                m_modal = modal;
            }
            m_dialogOpen = open;
            if (!change)
                return false;
            change(shown);
            m_updating.push_back(shownRef);
            m_changed[shownRef] = QByteArray::fromStdString(shown.GetField(kFromField));
            m_programsAtChange[shownRef] = FakePids().size();
            return true;
        };
        document->RequestDetails(record);
        // Waited on once it is out (the ask may start a program first, and
        // the wait for it is watched meanwhile).
        const std::deque<QByteArray>& awaiting = document->AwaitingKeys();
        if (std::find(awaiting.begin(), awaiting.end(), ref) != awaiting.end())
            m_detailsWaited.push_back(ref);
    }

    void Play(const Action& action)
    {
        const auto setStatus = [](const char* status) {
            return [status](CQrecord& record) {
                record.SetField(QueueRecord::kStatusField, status);
                record.SetField(kFromField, "SWEEP " + std::string(status));
            };
        };
        switch (action.act) {
        case Act::Refresh:
            document->SetFilterAndType(std::string(), 11);
            break;
        case Act::Info:
            AskInfo(action.row, {});
            break;
        case Act::Update:
            AskInfo(action.row,
                    [n = m_step](CQrecord& record) { record.SetField(kFromField, "SWEEP FROM " + std::to_string(n)); });
            break;
        case Act::Delete:
            AskInfo(action.row, setStatus("D"));
            break;
        case Act::Hold:
            AskInfo(action.row, setStatus("H"));
            break;
        case Act::Release:
            AskInfo(action.row, setStatus("Q"));
            break;
        case Act::Fax: {
            auto fax = std::make_unique<CFaxDoc>(*conversation, &frame, settings);
            auto hints = std::make_unique<FaxHints>();
            CFaxDoc* raw = fax.get();
            fax->AddView(hints.get());
            fax->OnOpenDocument(QString::fromLatin1(Ref(action.row)));
            fax->SetCloseHandler([this, raw] {
                raw->OnCloseDocument();
                m_closed.insert(raw);
            });
            CQrecord* record = nullptr;
            for (const auto& candidate : document->Records()) {
                if (candidate->GetField(QueueRecord::kRefField) == Ref(action.row).toStdString())
                    record = candidate.get();
            }
            if (record == nullptr)
                return;
            if (!fax->RequestImage(*record))
                m_closed.insert(raw);
            m_faxes.push_back({action.row, std::move(fax), std::move(hints), Boxes()});
            break;
        }
        case Act::Poll:
            settings.MsgMonitoring = 1;
            settings.MsgMonSecs = settings.MsgMonSecs == 3600 ? 3601 : 3600;
            document->TakeOptions();
            break;
        case Act::ModalWhileAsking: {
            m_modal = true;
            AskInfo(action.row, [n = m_step](CQrecord& record) {
                record.SetField(kFromField, "SWEEP MODAL " + std::to_string(n));
            });
            // What the program sends meanwhile (the details, their end and
            // whatever stray follows) arrives while the window is open.
            const qsizetype written = LogLines(QStringLiteral("reply code=")).size();
            WaitWatching([&] { return LogLines(QStringLiteral("reply code=")).size() > written + 2; },
                         static_cast<int>(kBound.count()));
            m_modal = false;
            break;
        }
        case Act::OperatorStart:
            StartByHand();
            break;
        case Act::OperatorEndJob:
            EndHungJobs();
            // The user's next action comes a while after.
            WaitWatching([&] { return QuietFor() > CFaxHostConversation::kJobLookInterval * 6 / 5; },
                         static_cast<int>(CFaxHostConversation::kJobLookInterval.count()) * 3);
            break;
        case Act::AwaitLate:
            WaitWatching([&] { return conversation->AbandonedRequests() == 0; }, static_cast<int>(kBound.count()) * 4);
            break;
        case Act::RefreshTwice:
            document->SetFilterAndType(std::string(), 11);
            document->SetFilterAndType(std::string(), 11);
            break;
        case Act::RestartMidList: {
            // The user's act comes before the Refresh or after it, while
            // the first list is still arriving.
            document->SetFilterAndType(std::string(), 11);
            WaitWatching([&] { return document->RecordsReceived() >= 6; }, kSettleCapMs);
            if (midListActFirst)
                Play(midListAct);
            document->SetFilterAndType(std::string(), 11);
            if (!midListActFirst)
                Play(midListAct);
            break;
        }
        case Act::InfoTwice:
            AskInfo(action.row, {});
            AskInfo(action.row + 1, {});
            break;
        case Act::AwaitProgramEnd:
            WaitWatching(
                [&] {
                    const std::vector<pid_t> pids = FakePids();
                    return std::none_of(pids.begin(), pids.end(), [&](pid_t pid) {
                        return Alive(pid) && LogLines(QStringLiteral("pid=%1 end").arg(pid)).isEmpty();
                    });
                },
                static_cast<int>(kBound.count()) * 8);
            break;
        }
    }

    // A list or fax shown whole only when the host's was, a cut fax told
    // and showing nothing after its cut; boxOpen: while a box is open.
    void CheckShown(bool boxOpen)
    {
        if (document && !m_queueClosed && document->IsListComplete()) {
            std::vector<std::string> host;
            for (int row = 0; row < entries; ++row)
                host.push_back(Ref(row).toStdString());
            std::vector<std::string> shown = ListedRefs();
            for (std::string& ref : shown)
                ref = QByteArray::fromStdString(ref).trimmed().toStdString();
            if (shown != host)
                Fail("the list is shown whole (green) with " + std::to_string(shown.size())
                     + " rows that are not the host's " + std::to_string(entries));
        }
        for (FaxShown& shown : m_faxes) {
            if (shown.checked || m_closed.count(shown.fax.get()))
                continue;
            // A fax already cut is not shown whole while the box says so.
            if (boxOpen && shown.fax->IsWhole() && !Stitched(FaxText(*shown.fax), HostFaxText(shown.row)).empty())
                Fail("fax " + Ref(shown.row).toStdString() + " is cut and shown whole under the box");
            if (shown.fax->RequestOutstanding())
                continue;
            if (!boxOpen)
                shown.checked = true;
            const bool told = boxOpen || Boxes() > shown.boxesBefore;
            const std::vector<QByteArray> text = FaxText(*shown.fax);
            const std::vector<QByteArray> host = HostFaxText(shown.row);
            if (!shown.hints->ended || text == host)
                continue;
            if (const std::string stitched = Stitched(text, host); !stitched.empty())
                Fail("fax " + Ref(shown.row).toStdString() + " shows what the host did not send there: " + stitched);
            if (!told)
                Fail("fax " + Ref(shown.row).toStdString() + " cut without a word: "
                     + std::to_string(shown.fax->PageCount()) + " pages of " + std::to_string(kPages)
                     + ", page 1 holds " + std::to_string(text.empty() ? 0 : text[0].count('\n')) + " lines");
            else if (shown.fax->IsWhole())
                Fail("fax " + Ref(shown.row).toStdString() + " is cut and still shown whole");
        }
    }

    // The checks after a step has settled.
    void Check(int boxesBefore, const Action& action)
    {
        const int boxes = Boxes() - boxesBefore;
        if (boxes > 1)
            Fail(std::to_string(boxes)
                 + " boxes for one action: " + prompts.Texts().mid(boxesBefore).join(u'|').toStdString());
        CheckShown(false);
        for (const auto& [ref, from] : m_changed) {
            // A program started since holds the fixture's entries afresh:
            // the update went with the program that took it.
            if (m_programsAtChange[ref] != FakePids().size())
                continue;
            // The host took the update: its reply echoed it.
            if (LogLines(QStringLiteral("reply code=01 key=\"%1\" flags=NY").arg(QString::fromLatin1(ref))).isEmpty())
                continue;
            for (const auto& record : document->Records()) {
                if (QByteArray::fromStdString(record->GetField(QueueRecord::kRefField)).trimmed() == ref
                    && QByteArray::fromStdString(record->GetField(kFromField)).trimmed() != from.trimmed() && boxes == 0
                    && document->IsListComplete())
                    Fail("the host took the update of " + ref.toStdString() + " but its row shows From \""
                         + record->GetField(kFromField) + "\", and nobody was told");
            }
        }
        // The box says what happened: a program that ended did not merely
        // stay silent.
        // " did not answer the request for "
        const QString silentWords = QString::fromLatin1(kMsgProgramSilent).section(u'%', 1, 1).mid(1);
        for (const QString& box : prompts.Texts().mid(boxesBefore)) {
            if (box.contains(silentWords) && !LogLines(QStringLiteral("end fault exit")).isEmpty()
                && !conversation->HostProgramRunning())
                Fail("the box says the program did not answer, where it ended: " + box.toStdString());
        }
        if (prompts.Texts().mid(boxesBefore).contains(QString::fromLatin1(kMsgQueuesActive)))
            Fail("the start-up question about active queues came after start-up");
        // Nothing asked: the status line says nothing is going on.
        if (conversation->PendingRequests() == 0 && !frame.messages.empty()) {
            const QString last = frame.messages.back().text;
            if (!last.isEmpty() && last != kNotConnected)
                Fail("nothing is asked, the status line says \"" + last.toStdString() + "\"");
        }
        (void)action;
    }

    // endsWhole: after the last action the list must come whole.
    void Run(const Plan& plan, bool endsWhole = false)
    {
        settings.CacheQueue = 1;
        settings.MaxQRecords = 3;
        settings.MsgMonitoring = 0;
        settings.MsgMonSecs = 3600;
        QJsonObject pages;
        for (int row = 0; row < entries; ++row)
            pages.insert(QString::fromLatin1(Ref(row)),
                         QJsonObject{{QStringLiteral("stream"), QString::fromLatin1(PageStream(row))}});
        QJsonArray hostEntries = NumberedEntries(entries);
        for (const int row : lockedRows) {
            QJsonObject entry = hostEntries[row].toObject();
            entry.insert(QStringLiteral("locked"), true);
            hostEntries[row] = entry;
        }
        RegisterEntries(hostEntries, QJsonObject{{QStringLiteral("faults"), plan.faults},
                                                 {QStringLiteral("pages"), pages},
                                                 {QStringLiteral("monitor"),
                                                  QJsonArray{QStringLiteral("Line 1 down"), QStringLiteral("Line 1 up"),
                                                             QStringLiteral("Line 2 down")}},
                                                 {QStringLiteral("idleSeconds"), 20}});
        m_stepName = "open";
        if (beforeOpen)
            beforeOpen();
        if (!Open()) {
            Fail("the queue did not open");
            return;
        }
        // A host error closes the queue window (with its box): the seed ends.
        document->SetCloseHandler([this] { m_queueClosed = true; });
        CClientIdleDriver driver(*conversation, [this] { return m_modal; });
        driver.SetDrainInterval(kDrainInterval);
        driver.Wake();
        if (!Settle())
            return;
        int silentSteps = 0;
        for (const Action& action : plan.actions) {
            ++m_step;
            m_stepName = ActName(action.act);
            const int boxes = Boxes();
            m_boxesAtStep = boxes;
            Play(action);
            if (!Settle())
                return;
            if (m_queueClosed) {
                if (Boxes() - boxes != 1)
                    Fail("the queue window closed with " + std::to_string(Boxes() - boxes) + " boxes");
                return;
            }
            m_stepBoxes.push_back(Boxes() - boxes);
            Check(boxes, action);
            if (Failed())
                return;
            // A program that hangs is ended by the operator once a later
            // action has met it.
            silentSteps = conversation->HostProgramSilent() ? silentSteps + 1 : 0;
            if (silentSteps > 1 && QuietFor() > kBound * 4)
                EndHungJobs();
        }
        ++m_step;
        if (endsWhole) {
            m_stepName = "late answers";
            if (!EndsWhole()) {
                Fail("the list never came whole (green) again: " + std::to_string(document->Records().size())
                     + " rows, " + (document->IsConnected() ? "amber" : "dark"));
                return;
            }
        }
        m_stepName = "close";
        document->OnCloseDocument();
        CQueueDoc cached;
        if (cached.CDocument::OnOpenDocument(CachePath()) && cached.Records().size() != 0
            && cached.Records().size() != static_cast<size_t>(entries))
            Fail("QUEUE.DVQ written with " + std::to_string(cached.Records().size()) + " rows, not the host's");
    }

    std::string Failure() const { return m_failure; }
    int Dialogs() const { return m_dialogs; }
    // The fax opened last came whole and is still open.
    bool LastFaxWhole() const
    {
        return !m_faxes.empty() && !m_closed.count(m_faxes.back().fax.get()) && m_faxes.back().fax->IsWhole()
               && FaxText(*m_faxes.back().fax) == HostFaxText(m_faxes.back().row);
    }

    // The list ends whole once the program's late answers are in.
    bool EndsWhole()
    {
        return m_queueClosed
               || WaitWatching(
                   [&] {
                       return conversation->PendingRequests() == 0 && conversation->AbandonedRequests() == 0
                              && document->IsListComplete();
                   },
                   static_cast<int>(kBound.count()) * 6);
    }

private:
    struct FaxShown
    {
        int row;
        std::unique_ptr<CFaxDoc> fax;
        std::unique_ptr<FaxHints> hints;
        int boxesBefore;
        bool checked = false;
    };
    std::vector<FaxShown> m_faxes;
    std::set<CFaxDoc*> m_closed;
    std::vector<QByteArray> m_asked;
    std::map<QByteArray, QByteArray> m_changed;
    std::map<QByteArray, std::size_t> m_programsAtChange;
    int m_dialogs = 0;
    bool m_modal = false;
    bool m_queueClosed = false;
    int m_step = 0;
    int m_boxesAtStep = 0;
    std::string m_stepName;
    std::string m_failure;
    int m_operatorCalls = 0;
    std::shared_ptr<PromptService> m_scriptedPrompts;
    // The idle read count when the status pane was first seen wrong.
    std::optional<long> m_paneWrongSince;
    std::optional<long> m_statusEmptySince;
    // Refs whose changed entry went back to the host, and those whose
    // details the user waits for, until their end.
    std::vector<QByteArray> m_updating;
    std::vector<QByteArray> m_detailsWaited;

public:
    // Run before the queue opens (a program the operator started).
    std::function<void()> beforeOpen;
    // The host's entries, and what RestartMidList does beside the Refresh.
    int entries = kEntries;
    std::set<int> lockedRows; // being changed by someone else
    Action midListAct{Act::Info, 2};
    bool midListActFirst = false;
    // Every dialog and box stays open until the list asked comes whole.
    bool dialogsWaitForList = false;
    // The entry dialog stays open until every answer is in.
    bool dialogsStayOpen = false;
    std::vector<QByteArray> dialogOrder;
    bool m_dialogOpen = false;
    bool m_watchServing = false;
    qsizetype m_servingLinesRead = 0;
    std::map<pid_t, long> m_handshakeRead;
    std::map<pid_t, long> m_firstRequestRead;
    std::map<pid_t, int> m_lastRequestCode;
    // The boxes each step showed.
    std::vector<int> m_stepBoxes;
};

class SeededSweep : public Sweep, public ::testing::WithParamInterface<unsigned>
{};

TEST_P(SeededSweep, EveryStepKeepsTheInvariants)
{
    Plan plan = MakePlan(GetParam());
    // A schedule of faults given by hand, over the seed's actions.
    if (const QByteArray faults = qgetenv("KWVD_SWEEP_FAULTS"); !faults.isEmpty())
        plan.faults = QJsonDocument::fromJson(faults).array();
    Run(plan);
    EXPECT_TRUE(Failure().empty()) << Failure() << "\n"
                                   << plan.Describe() << "\n  boxes: " << prompts.Texts().join(u'|').toStdString();
}

// The faults the sweep found, each as a schedule of its own.
struct Row
{
    const char* name;
    const char* faults;
    std::vector<Action> actions;
    int calls = -1; // the programs CALLed in all (-1: not asked)
    // The list shows whole (green) once the host's late answers are in.
    bool endsWhole = false;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class SweepRows : public Sweep, public ::testing::WithParamInterface<Row>
{};

TEST_P(SweepRows, KeepTheInvariants)
{
    const Row& row = GetParam();
    Plan plan;
    plan.faults = QJsonDocument::fromJson(row.faults).array();
    plan.actions = row.actions;
    Run(plan, row.endsWhole);
    EXPECT_TRUE(Failure().empty()) << Failure() << "\n"
                                   << plan.Describe() << "\n  boxes: " << prompts.Texts().join(u'|').toStdString();
    if (row.calls >= 0) {
        EXPECT_EQ(ClientCalls(), row.calls) << Calls().join(u'|').toStdString() << "\n  the host programs' log:\n"
                                            << LogLines().join(u'\n').toStdString();
    }
    if (qEnvironmentVariableIsSet("KWVD_SWEEP_LOG"))
        std::cerr << LogLines().join(u'\n').toStdString() << '\n';
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SweepRows,
    ::testing::Values(
        Row{"AStray98BeforeTheSecondPage",
            R"([{"request": 5, "strayCode": 98, "at": 1, "times": 1}])",
            {{Act::Fax, 1}}},
        // The same fax open twice, the second cut: only the second is told.
        Row{"TheSameFaxTwiceTheSecondCut",
            R"([{"request": 5, "skip": 1, "strayCode": 98, "at": 1, "times": 1}])",
            {{Act::Fax, 1}, {Act::Fax, 1}}},
        Row{"TheFourthPageWithCode00", R"([{"request": 5, "wrongCode": 0, "at": 3, "times": 1}])", {{Act::Fax, 1}}},
        Row{"APageTooShort", R"([{"request": 5, "lengthDelta": -1, "at": 2, "times": 1}])", {{Act::Fax, 4}}},
        Row{"InfoAnsweredPastItsBoundThenTheFaxOfThatEntry",
            R"([{"request": 10, "delayMs": 3000, "times": 1}])",
            {{Act::Info, 2}, {Act::Fax, 2}}},
        Row{"InfoAnsweredPastItsBoundWhileLaterOnesAreServed",
            R"([{"request": 10, "silentMs": 1800, "times": 1}])",
            {{Act::Info, 2}, {Act::Fax, 2}}},
        Row{"AnExtra98AfterInfoThenTheUpdate",
            R"([{"request": 10, "extra98": true, "times": 1}])",
            {{Act::Update, 3}, {Act::Refresh, 0}}},
        // The extra 98 above, when it comes after the update went out: it
        // ends the update, and the host's echo comes after.
        Row{"AStray98BeforeTheUpdateEcho",
            R"([{"request": 1, "strayCode": 98, "at": 0, "times": 1}])",
            {{Act::Update, 3}, {Act::Refresh, 0}}},
        Row{"AStrayWhileAModalWindowIsOpen",
            R"([{"request": 10, "late98Ms": 50, "times": 1}])",
            {{Act::ModalWhileAsking, 2}, {Act::Refresh, 0}}},
        // Each program deletes the queues after the last block of its first
        // list, when nothing is asked: every later action finds them gone
        // and makes them again, one program at a time. (Between two blocks,
        // whether the next block's write met the queues or not decided
        // whether the second program saw the fault's fourth list request.)
        Row{"TheQueuesDeletedThenRefresh",
            R"([{"request": 11, "skip": 2, "times": 1, "deleteQueuesMs": 0}])",
            {{Act::Refresh, 0}, {Act::Info, 1}},
            3},
        Row{"TheProgramEndsThenTheOperatorStartsOne",
            R"([{"request": 10, "exitAfter": 0, "times": 1}])",
            {{Act::Info, 1}, {Act::OperatorStart, 0}, {Act::Refresh, 0}, {Act::Info, 2}},
            1},
        // The operator's program (found by the probe, started by no CALL
        // of the client) hangs on an Info: a Fax asked past its bound waits
        // for it, never for a second program beside it; once its job is
        // ended, the host's job list shows it gone, and the Fax goes to one
        // new program (which would hang on an Info too).
        Row{"TheOperatorsProgramGoesSilentThenDies",
            R"([{"request": 10, "exitAfter": 0, "times": 1, "firstProgramOnly": true},
                {"request": 10, "delayMs": 60000, "times": 1}])",
            {{Act::Info, 1},
             {Act::OperatorStart, 0},
             {Act::Info, 2},
             {Act::Fax, 3},
             {Act::OperatorEndJob, 0},
             {Act::Refresh, 0}},
            2,
            true},
        // The operator's program loses its queues deep in an answer and
        // still runs: the queues are made again only once the host's job
        // list shows it ended, and one program serves them at a time.
        Row{"TheOperatorsProgramLosesItsQueuesMidAnswer",
            R"([{"request": 10, "exitAfter": 0, "times": 1, "firstProgramOnly": true},
                {"request": 11, "skip": 3, "times": 1, "deleteQueuesAt": 1, "busyMs": 3000}])",
            {{Act::Info, 1},
             {Act::OperatorStart, 0},
             {Act::Refresh, 0},
             {Act::Refresh, 0},
             {Act::Refresh, 0},
             {Act::Refresh, 0},
             {Act::Info, 1}},
            2,
            true},
        // Every action behind it says so once, and the window goes on.
        Row{"AProgramThatHangs",
            R"([{"request": 10, "delayMs": 60000, "times": 1}])",
            {{Act::Info, 1}, {Act::Refresh, 0}, {Act::Fax, 2}, {Act::Info, 2}}},
        // The host takes an update and echoes it past the bound: the row
        // shows what the host now holds.
        Row{"AnUpdateEchoedPastItsBound",
            R"([{"request": 1, "silentMs": 1800, "times": 1}])",
            {{Act::Update, 1}, {Act::AwaitLate, 0}, {Act::Info, 2}}},
        // The queues go with the host's echo of an update in them: the
        // user is told that its outcome is not known.
        Row{"TheQueuesDeletedWithAnUpdateEchoInThem",
            R"([{"request": 1, "deleteQueuesMs": 0, "times": 1}])",
            {{Act::Update, 1}, {Act::Info, 2}},
            2},
        // A blank record under the key asked about, before the real one.
        Row{"AStrayDetailsRecordBeforeTheAnswer",
            R"([{"request": 10, "strayCode": 10, "at": 0, "times": 1}])",
            {{Act::Info, 3}, {Act::Update, 4}}},
        Row{"AStrayListRecordInABlock",
            R"([{"request": 11, "skip": 4, "strayCode": 11, "at": 1, "times": 1}])",
            {{Act::Refresh, 0}}},
        // The list's answer comes past its bound: amber while the program is
        // silent ("does not answer", not "Not connected"), then green again.
        Row{"AListAnsweredPastItsBound",
            R"([{"request": 11, "skip": 3, "silentMs": 1800, "times": 1}])",
            {{Act::Refresh, 0}},
            1,
            true},
        // Refresh right after the time-out, while the silent program still
        // runs: it waits for that program, and says so.
        Row{"ARefreshAfterTheTimeOut",
            R"([{"request": 11, "skip": 3, "delayMs": 2700, "times": 1}])",
            {{Act::Refresh, 0}, {Act::Refresh, 0}},
            1,
            true},
        Row{"AListAnsweredPastItsBoundWhileTheProgramIsBusy",
            R"([{"request": 11, "skip": 3, "delayMs": 1800, "times": 1}])",
            {{Act::Refresh, 0}, {Act::Info, 3}},
            1,
            true},
        // The queues go between two blocks of a list: the next block makes
        // them again, and the list comes whole from the new program.
        Row{"TheQueuesDeletedBetweenTwoBlocks",
            R"([{"request": 11, "skip": 3, "times": 1, "deleteQueuesMs": 0}])",
            {{Act::Refresh, 0}, {Act::Info, 2}},
            2,
            true},
        // Only the send queue goes: the write of the next block finds it
        // gone, and that request makes both again.
        Row{"TheSendQueueDeletedBetweenTwoBlocks",
            R"([{"request": 11, "skip": 3, "times": 1, "deleteQueuesMs": 0, "sendQueueOnly": true}])",
            {{Act::Refresh, 0}},
            2,
            true},
        // The queues go while the program is deep in an answer and still
        // runs: the lost queues are made again only once it has ended, and
        // one program serves them at a time.
        Row{"TheQueuesDeletedMidAnswerWhileTheProgramRuns",
            R"([{"request": 11, "skip": 3, "times": 1, "deleteQueuesAt": 1, "busyMs": 3000}])",
            {{Act::Refresh, 0}, {Act::Refresh, 0}, {Act::Refresh, 0}, {Act::Info, 1}},
            2,
            true}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// One cell of a fault class: a kind of request with one fault of its answer,
// then a Refresh, after which the list must come whole.
struct ClassCell
{
    std::string name;
    QJsonObject fault;
    Act act;
};

void PrintTo(const ClassCell& cell, std::ostream* os)
{
    *os << cell.name;
}

std::vector<ClassCell> AllClassCells()
{
    struct Kind
    {
        const char* name;
        int code;
        Act act;
        int records; // the replies of its answer before the end of replies
        int skip;    // the requests of that code served before it
        int wrongCode;
    };
    // The opening list's three blocks are the first three 11s; a reply
    // under a code of another kind with the request's key.
    static const Kind kKinds[] = {
        {"List", 11, Act::Refresh, 3, 3, 5}, {"Info", 10, Act::Info, 1, 0, 11}, {"Update", 1, Act::Update, 1, 0, 11},
        {"Fax", 5, Act::Fax, 4, 0, 11},      {"Poll", 60, Act::Poll, 1, 0, 11},
    };
    std::vector<ClassCell> cells;
    for (const Kind& kind : kKinds) {
        const QJsonObject request{
            {QStringLiteral("request"), kind.code}, {QStringLiteral("skip"), kind.skip}, {QStringLiteral("times"), 1}};
        for (int at = 0; at < kind.records; ++at) {
            QJsonObject fault = request;
            fault.insert(QStringLiteral("wrongCode"), kind.wrongCode);
            fault.insert(QStringLiteral("at"), at);
            cells.push_back({std::string(kind.name) + "WrongCodeAt" + std::to_string(at), fault, kind.act});
        }
        // A reply the conversation cannot read: it cuts its answer there.
        for (int at = 0; at < kind.records; ++at) {
            for (const int delta : {1, -1}) {
                QJsonObject fault = request;
                fault.insert(QStringLiteral("lengthDelta"), delta);
                fault.insert(QStringLiteral("at"), at);
                cells.push_back({std::string(kind.name) + (delta > 0 ? "TooLongAt" : "TooShortAt") + std::to_string(at),
                                 fault, kind.act});
            }
        }
        // After the last record: the end of replies alone is missing.
        for (int after = 0; after <= kind.records; ++after) {
            QJsonObject fault = request;
            fault.insert(QStringLiteral("exitAfter"), after);
            cells.push_back({std::string(kind.name) + "ExitAfter" + std::to_string(after), fault, kind.act});
        }
        // The queues go as soon as the answer is in, before the Refresh:
        // nothing is outstanding then.
        QJsonObject deleted = request;
        deleted.insert(QStringLiteral("deleteQueuesMs"), 0);
        cells.push_back({std::string(kind.name) + "QueuesDeletedAfterTheAnswer", deleted, kind.act});
        // The whole answer sent twice: the second taken as answering nothing.
        QJsonObject doubled = request;
        doubled.insert(QStringLiteral("doubled"), true);
        cells.push_back({std::string(kind.name) + "Doubled", doubled, kind.act});
        // The whole answer past the bound, later requests served meanwhile.
        QJsonObject late = request;
        late.insert(QStringLiteral("silentMs"), static_cast<int>(kBound.count()) * 3);
        cells.push_back({std::string(kind.name) + "AnsweredPastTheBound", late, kind.act});
    }
    return cells;
}

// The cells CI runs: a wrong code, a wrong length and an exit where they
// broke.
const char* const kCiClassCells[] = {"FaxWrongCodeAt2", "ListExitAfter3", "ListTooLongAt2",
                                     "FaxTooShortAt1",  "FaxExitAfter2",  "UpdateExitAfter1"};

// The variable (KWVD_SWEEP_CLASS unless named) =all: every cell; =<name>:
// that one; unset: CI's.
template <typename Cell, std::size_t N>
std::vector<Cell> ChosenCells(std::vector<Cell> all, const char* const (&ciCells)[N],
                              const char* variable = "KWVD_SWEEP_CLASS")
{
    const QByteArray chosen = qgetenv(variable);
    std::vector<Cell> cells;
    for (Cell& cell : all) {
        const bool wanted =
            chosen == "all" || (!chosen.isEmpty() && chosen.toStdString() == cell.name)
            || (chosen.isEmpty() && std::find(std::begin(ciCells), std::end(ciCells), cell.name) != std::end(ciCells));
        if (wanted)
            cells.push_back(std::move(cell));
    }
    return cells;
}

class FaultClasses : public Sweep, public ::testing::WithParamInterface<ClassCell>
{};

TEST_P(FaultClasses, KeepTheInvariantsAndRefreshBringsTheListWhole)
{
    const ClassCell& cell = GetParam();
    Plan plan;
    plan.faults = QJsonArray{cell.fault};
    plan.actions = {{cell.act, 2}, {Act::Refresh, 0}};
    Run(plan, true);
    EXPECT_TRUE(Failure().empty()) << Failure() << "\n  cell: " << cell.name
                                   << " (replay: KWVD_SWEEP_CLASS=" << cell.name << ")\n"
                                   << plan.Describe() << "\n  boxes: " << prompts.Texts().join(u'|').toStdString();
}

// A request dropped at its bound with the program still running, then the
// same request again at once: whichever order the program answers them in
// (late while it serves the newer one, or in order once it is free), the
// abandoned one's answer (a refusal, 81) never answers the newer one.
std::vector<ClassCell> AllSameKeyCells()
{
    struct Kind
    {
        const char* name;
        int code;
        Act act;
        int skip;
    };
    static const Kind kKinds[] = {
        {"List", 11, Act::Refresh, 3}, {"Info", 10, Act::Info, 0}, {"Update", 1, Act::Update, 0},
        {"Fax", 5, Act::Fax, 0},       {"Poll", 60, Act::Poll, 0},
    };
    // silentMs: the program reads on and answers the newer request first;
    // delayMs: it is busy and answers in order.
    static const char* const kOrders[][2] = {{"Crossed", "silentMs"}, {"InOrder", "delayMs"}};
    std::vector<ClassCell> cells;
    for (const Kind& kind : kKinds) {
        for (const auto& order : kOrders) {
            const QJsonObject fault{{QStringLiteral("request"), kind.code},
                                    {QStringLiteral("skip"), kind.skip},
                                    {QStringLiteral("times"), 1},
                                    {QStringLiteral("reply"), 81},
                                    {QString::fromLatin1(order[1]), static_cast<int>(kBound.count()) * 3}};
            cells.push_back({std::string(kind.name) + "AgainAfterItsBound" + order[0], fault, kind.act});
        }
    }
    return cells;
}

// CI runs the row the break attempt found, and a crossed fax.
const char* const kCiSameKeyCells[] = {"InfoAgainAfterItsBoundCrossed", "FaxAgainAfterItsBoundCrossed"};

class SameKeyAgain : public Sweep, public ::testing::WithParamInterface<ClassCell>
{};

TEST_P(SameKeyAgain, TheAbandonedAnswerNeverAnswersTheNewerRequest)
{
    const ClassCell& cell = GetParam();
    Plan plan;
    plan.faults = QJsonArray{cell.fault};
    plan.actions = {{cell.act, 2}, {cell.act, 2}, {Act::AwaitLate, 0}, {Act::Refresh, 0}};
    Run(plan, true);
    const std::string replay = "\n  cell: " + cell.name + " (replay: KWVD_SWEEP_CLASS=" + cell.name + ")\n"
                               + plan.Describe() + "\n  boxes: " + prompts.Texts().join(u'|').toStdString();
    EXPECT_TRUE(Failure().empty()) << Failure() << replay;
    // The only refusal the host sent went to the abandoned request.
    EXPECT_FALSE(prompts.Texts().contains(LoadResString(IDS_NOT_AUTHORISED)))
        << "the abandoned request's 81 was shown as the newer request's answer" << replay;
    if (cell.act == Act::Info) {
        EXPECT_EQ(Dialogs(), 1) << "the newer Info opens its entry" << replay;
    }
    if (cell.act == Act::Fax) {
        EXPECT_TRUE(LastFaxWhole()) << "the newer fax comes whole" << replay;
    }
}

// Every way a program comes to serve the queue pair, by every kind of
// request waiting at that moment: the request goes to the program within an
// idle read or two of its handshake, the user is not told of a program
// that has already gone, and the status line speaks while the user waits.
struct ServeCell
{
    std::string name;
    QJsonArray faults;
    std::vector<Action> actions;
    bool operatorFirst; // a program the operator started serves at start-up
    // The steps (from 1) that must show no box.
    std::vector<int> quietSteps;
};

void PrintTo(const ServeCell& cell, std::ostream* os)
{
    *os << cell.name;
}

std::vector<ServeCell> AllServeCells()
{
    struct Kind
    {
        const char* name;
        Act act;
    };
    static const Kind kKinds[] = {
        {"List", Act::Refresh},  {"Info", Act::Info},     {"Fax", Act::Fax},
        {"Update", Act::Update}, {"Delete", Act::Delete}, {"RefreshTwice", Act::RefreshTwice},
    };
    std::vector<ServeCell> cells;
    for (const Kind& kind : kKinds) {
        const Action again{kind.act, 2};
        // The operator's program, found by the probe, ends: the client
        // cannot ask after its job, so the first request after a quiet
        // spell probes, and starts a program when none answers.
        cells.push_back(
            {std::string("FoundByProbe") + kind.name, {}, {{Act::OperatorEndJob, 0}, again, again}, true, {2, 3}});
        // The client's own program ends while nothing is asked: the next
        // request starts one, and nothing is lost to the one that went.
        cells.push_back(
            {std::string("StartedAtStartUp") + kind.name, {}, {{Act::OperatorEndJob, 0}, again, again}, false, {2, 3}});
        // It ends in the middle of an answer (a poll's): the next request
        // starts one.
        const QJsonObject poll{{QStringLiteral("request"), 60}, {QStringLiteral("times"), 1}};
        QJsonObject exit = poll;
        exit.insert(QStringLiteral("exitAfter"), 0);
        cells.push_back(
            {std::string("StartedAfterAnEnd") + kind.name, {exit}, {{Act::Poll, 0}, again, again}, false, {2, 3}});
        // The client's own ends mid-answer, the operator starts one, the
        // next request finds it by the probe, and it ends too.
        cells.push_back({std::string("FoundByProbeMidRun") + kind.name,
                         {exit},
                         {{Act::Poll, 0}, {Act::OperatorStart, 0}, again, {Act::OperatorEndJob, 0}, again, again},
                         false,
                         {3, 5, 6}});
        // The queues go after an answer: the next request makes them and
        // starts one.
        QJsonObject deleted = poll;
        deleted.insert(QStringLiteral("deleteQueuesMs"), 0);
        cells.push_back({std::string("StartedAfterTheQueuesWent") + kind.name,
                         {deleted},
                         {{Act::Poll, 0}, again, again},
                         false,
                         {2, 3}});
    }
    return cells;
}

// The cells CI runs: the operator's program replaced, and the client's own
// ended while nothing was asked.
const char* const kCiServeCells[] = {"FoundByProbeList", "StartedAtStartUpInfo"};

class ProgramComesToServe : public Sweep, public ::testing::WithParamInterface<ServeCell>
{};

TEST_P(ProgramComesToServe, TheWaitingRequestGoesToItAtOnce)
{
    const ServeCell& cell = GetParam();
    if (cell.operatorFirst) {
        beforeOpen = [this] {
            CreateQueue("AAAAAAI");
            CreateQueue("AAAAAAO");
            StartByHand();
            // The start-up question about the queues the operator's program
            // serves: go on.
            prompts->AnswerMessageBox(IDOK);
        };
    }
    m_watchServing = true;
    Plan plan;
    plan.faults = cell.faults;
    plan.actions = cell.actions;
    Run(plan, true);
    const std::string replay = "\n  cell: " + cell.name + " (replay: KWVD_SWEEP_SERVE=" + cell.name + ")\n"
                               + plan.Describe() + "\n  boxes: " + prompts.Texts().join(u'|').toStdString();
    EXPECT_TRUE(Failure().empty()) << Failure() << replay;
    for (const int step : cell.quietSteps) {
        if (static_cast<std::size_t>(step) <= m_stepBoxes.size()) {
            EXPECT_EQ(m_stepBoxes[static_cast<std::size_t>(step) - 1], 0)
                << "step " << step << " told of a program the client knew had gone" << replay;
        }
    }
    // The program serving at the end came after the one that went, and the
    // request waiting for it went to it at once.
    const std::vector<pid_t> pids = FakePids();
    ASSERT_GE(pids.size(), 2u) << "no program came to serve" << replay;
    const pid_t serving = pids.back();
    ASSERT_TRUE(m_handshakeRead.count(serving)) << "the new program's handshake was never read" << replay;
    ASSERT_TRUE(m_firstRequestRead.count(serving)) << "no request reached the new program" << replay;
    EXPECT_LE(m_firstRequestRead[serving] - m_handshakeRead[serving], 2)
        << "the request waited " << m_firstRequestRead[serving] - m_handshakeRead[serving]
        << " idle reads after the new program's handshake" << replay;
}

// Every kind of request held behind a program that went silent (held by
// its key behind the silent request, or written behind a silent poll),
// by every way that program ends (the operator ends its job, it ends by
// itself): the request goes to the program that serves next and is
// answered, without a further box.
struct HeldCell
{
    std::string name;
    QJsonObject fault;
    Act hang;
    Act act;
    Act end;
};

void PrintTo(const HeldCell& cell, std::ostream* os)
{
    *os << cell.name;
}

std::vector<HeldCell> AllHeldCells()
{
    struct Kind
    {
        const char* name;
        Act act;
        int code; // the request its first step writes
        int skip;
    };
    static const Kind kKinds[] = {
        {"List", Act::Refresh, 11, 3},  {"Info", Act::Info, 10, 0},     {"Fax", Act::Fax, 5, 0},
        {"Update", Act::Update, 10, 0}, {"Delete", Act::Delete, 10, 0}, {"RefreshTwice", Act::Refresh, 11, 3},
    };
    std::vector<HeldCell> cells;
    for (const Kind& kind : kKinds) {
        const Act act = std::string(kind.name) == "RefreshTwice" ? Act::RefreshTwice : kind.act;
        for (const bool byKey : {true, false}) {
            for (const bool killed : {true, false}) {
                QJsonObject fault{{QStringLiteral("request"), byKey ? kind.code : 60},
                                  {QStringLiteral("skip"), byKey ? kind.skip : 0},
                                  {QStringLiteral("times"), 1},
                                  {QStringLiteral("firstProgramOnly"), true}};
                if (killed) {
                    fault.insert(QStringLiteral("delayMs"), 60000);
                } else {
                    // Busy past two bounds, then it ends without a word.
                    fault.insert(QStringLiteral("delayMs"), static_cast<int>(kBound.count()) * 3);
                    fault.insert(QStringLiteral("exitAfter"), 0);
                }
                cells.push_back(
                    {std::string(byKey ? "ByItsKey" : "BehindAPoll") + (killed ? "Killed" : "EndsItself") + kind.name,
                     fault, byKey ? kind.act : Act::Poll, act, killed ? Act::OperatorEndJob : Act::AwaitProgramEnd});
            }
        }
    }
    return cells;
}

// The cells CI runs: a fax window held behind a program the operator ended,
// and an entry dialog opened by a program that serves after one ended.
const char* const kCiHeldCells[] = {"ByItsKeyKilledFax", "BehindAPollEndsItselfInfo"};

class HeldBehindAnEnd : public Sweep, public ::testing::WithParamInterface<HeldCell>
{};

TEST_P(HeldBehindAnEnd, TheHeldRequestGoesToTheNextProgram)
{
    const HeldCell& cell = GetParam();
    Plan plan;
    plan.faults = QJsonArray{cell.fault};
    plan.actions = {{cell.hang, 2}, {cell.act, 2}, {cell.end, 0}};
    Run(plan, true);
    const std::string replay = "\n  cell: " + cell.name + " (replay: KWVD_SWEEP_HELD=" + cell.name + ")\n"
                               + plan.Describe() + "\n  boxes: " + prompts.Texts().join(u'|').toStdString();
    if (qEnvironmentVariableIsSet("KWVD_SWEEP_LOG"))
        std::cerr << LogLines().join(u'\n').toStdString() << '\n';
    EXPECT_TRUE(Failure().empty()) << Failure() << replay;
    ASSERT_EQ(m_stepBoxes.size(), 3u) << replay;
    EXPECT_EQ(m_stepBoxes[2], 0) << "the end of the program showed a box" << replay;
    ASSERT_GE(FakePids().size(), 2u) << "no program came after the one that ended" << replay;
    if (cell.act == Act::Info || cell.act == Act::Update || cell.act == Act::Delete) {
        EXPECT_EQ(Dialogs(), 1) << "the held request's entry never opened" << replay;
    }
    if (cell.act == Act::Fax) {
        EXPECT_TRUE(LastFaxWhole()) << "the held fax never came whole" << replay;
    }
}

// Two Infos asked together, their answers in together: the entry dialogs
// open one after the other, in the order asked, never one over the other.
TEST_F(Sweep, TwoEntryDialogsOpenInTheOrderAsked)
{
    dialogsStayOpen = true;
    Plan plan;
    plan.actions = {{Act::InfoTwice, 2}};
    Run(plan);
    EXPECT_TRUE(Failure().empty()) << Failure();
    EXPECT_EQ(dialogOrder, (std::vector<QByteArray>{Ref(2), Ref(3)}));
}

// Every dialog a reply opens (the entry dialog, the boxes of a busy entry,
// of a refusal, of an update not taken), opened while a list is asked
// again mid-way (Refresh before the act, or after it): the list keeps
// coming under it, block by block, and comes whole.
struct DialogCell
{
    std::string name;
    QJsonArray faults;
    Action act;
    bool actFirst;
    bool locked; // the entry asked about is being changed by someone else
};

void PrintTo(const DialogCell& cell, std::ostream* os)
{
    *os << cell.name;
}

std::vector<DialogCell> AllDialogCells()
{
    struct Kind
    {
        const char* name;
        const char* faults;
        Act act;
        bool locked;
    };
    static const Kind kKinds[] = {
        {"EntryDialog", "[]", Act::Info, false},
        {"BusyEntryBox", "[]", Act::Info, true},
        {"NotAuthorisedBox", R"([{"request": 10, "reply": 81, "times": 1}])", Act::Info, false},
        {"NotUpdatedBox", R"([{"request": 1, "reply": 1, "times": 1}])", Act::Update, false},
    };
    std::vector<DialogCell> cells;
    for (const Kind& kind : kKinds) {
        for (const bool actFirst : {false, true}) {
            cells.push_back({std::string(kind.name) + (actFirst ? "ThenRefresh" : "AfterRefresh"),
                             QJsonDocument::fromJson(kind.faults).array(),
                             {kind.act, 2},
                             actFirst,
                             kind.locked});
        }
    }
    return cells;
}

// The cell CI runs: the entry dialog, as the break attempt found it.
const char* const kCiDialogCells[] = {"EntryDialogAfterRefresh"};

class ListAskedAgainUnderADialog : public Sweep, public ::testing::WithParamInterface<DialogCell>
{};

TEST_P(ListAskedAgainUnderADialog, TheListKeepsComing)
{
    const DialogCell& cell = GetParam();
    entries = 60;
    midListAct = cell.act;
    midListActFirst = cell.actFirst;
    dialogsWaitForList = true;
    Plan plan;
    plan.faults = cell.faults;
    if (cell.locked)
        lockedRows = {cell.act.row};
    plan.actions = {{Act::RestartMidList, 0}};
    Run(plan, true);
    EXPECT_TRUE(Failure().empty()) << Failure() << "\n  cell: " << cell.name
                                   << " (replay: KWVD_SWEEP_DIALOG=" << cell.name << ")\n"
                                   << plan.Describe() << "\n  boxes: " << prompts.Texts().join(u'|').toStdString();
    EXPECT_GE(Boxes() + Dialogs(), 1) << "no dialog opened: the cell tried nothing"
                                      << "\n  cell: " << cell.name;
}

INSTANTIATE_TEST_SUITE_P(Classes, ListAskedAgainUnderADialog,
                         ::testing::ValuesIn(ChosenCells(AllDialogCells(), kCiDialogCells, "KWVD_SWEEP_DIALOG")),
                         [](const ::testing::TestParamInfo<DialogCell>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Classes, HeldBehindAnEnd,
                         ::testing::ValuesIn(ChosenCells(AllHeldCells(), kCiHeldCells, "KWVD_SWEEP_HELD")),
                         [](const ::testing::TestParamInfo<HeldCell>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Classes, ProgramComesToServe,
                         ::testing::ValuesIn(ChosenCells(AllServeCells(), kCiServeCells, "KWVD_SWEEP_SERVE")),
                         [](const ::testing::TestParamInfo<ServeCell>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Classes, SameKeyAgain, ::testing::ValuesIn(ChosenCells(AllSameKeyCells(), kCiSameKeyCells)),
                         [](const ::testing::TestParamInfo<ClassCell>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Classes, FaultClasses, ::testing::ValuesIn(ChosenCells(AllClassCells(), kCiClassCells)),
                         [](const ::testing::TestParamInfo<ClassCell>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Seeds, SeededSweep, ::testing::ValuesIn(SweepSeeds(kCiSeeds)),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "seed" + std::to_string(info.param);
                         });

} // namespace conversation_sweep
