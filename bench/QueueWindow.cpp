// The queue window while a list of 10,000 entries arrives, one reply per
// pass of the event loop as the client's idle passes hand them over, each
// pass ending with what the loop does then (layouts, paints). Timed by the
// main thread's processor time, from the window's opening to the last
// reply painted, beside the least work that ends on the same screen: the
// same replies taken by the document with no window open, each in a pass
// of its own, then the window opened over the whole list and painted once
// (for the replace road: the replies taken by a document no window shows,
// and the open window painted once).
// "ratio" is as in PairedRuns.h; "per_reply_us" is the window's cost over
// that floor per reply, the main thread's time a user loses to it.
// - Arrives: every reply a new entry, in no order of the sort.
// - Replaced: every reply an entry the window already lists, again; its
//   floor's document holds the entries already too.

#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/tests/FakeHostConversation.h"
#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "platform/registry/IniFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 10000;
const QByteArray kListHeader = "11QUEUE1NN";

std::string TwoDigits(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

struct Fixture
{
    Fixture()
    {
        RegisterFaxClientClasses();
        RegisterClientStrings();
        RegisterClientDialogStrings();
        kwvd::WriteWinIniValue("intl", "sShortDate", "dd/MM/yy");
        kwvd::WriteWinIniValue("intl", "sDate", "/");
        CQrecord first(&conversation); // takes the shared values
        // Queued dates and times in no order, as a host's list comes.
        unsigned seed = 12345;
        for (int i = 0; i < kEntries; ++i) {
            seed = seed * 1103515245u + 12345u;
            const unsigned r = seed >> 8;
            CQrecord record(&conversation);
            char ref[16];
            std::snprintf(ref, sizeof ref, "R%05d", i);
            record.SetField(7, ref);
            record.SetField(8, std::string(1, "QRSA"[r % 4]));
            record.SetField(4, "USER" + std::to_string(r % 37));
            record.SetField(12,
                            TwoDigits(1 + r % 28) + "/" + TwoDigits(1 + r / 28 % 12) + "/2" + std::to_string(r % 6));
            record.SetField(13, TwoDigits(r % 24) + ":" + TwoDigits(r / 24 % 60) + ":00");
            record.SetField(11, std::to_string(1 + r % 3));
            record.SetField(23, "0123 " + std::to_string(100000 + r % 900000));
            record.SetField(25, "Accounts dept " + std::to_string(r % 500));
            record.SetField(26, "Company " + std::to_string(r % 900));
            replies.push_back(QByteArray::fromStdString(record.ToHostText()));
        }
    }

    FakeHostConversation conversation;
    std::vector<QByteArray> replies;
};

Fixture& Bench()
{
    static Fixture fixture;
    return fixture;
}

// The client's main frame and, once open, its queue window on a document.
struct Client
{
    Client()
    {
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
        frame->setGeometry(QRect(10, 10, 1000, 600));
        frame->show();
        QApplication::processEvents();
    }
    ~Client()
    {
        window.reset();
        frame.reset();
    }
    void Open()
    {
        window.reset(static_cast<CQFrmWnd*>(CreateQueueWindow(document, *frame)));
        window->show();
        QApplication::processEvents();
    }
    // Each reply in a pass of its own.
    static void Take(CQueueDoc& into, const std::vector<QByteArray>& replies)
    {
        for (const QByteArray& reply : replies) {
            into.OnHostMessage(11, kListHeader, reply);
            QApplication::processEvents();
        }
    }
    void Take(const std::vector<QByteArray>& replies) { Take(document, replies); }
    bool Shows(int rows) const { return window != nullptr && window->View()->List().model()->rowCount() == rows; }

    CQueueDoc document{Bench().conversation};
    // The replace road's floor: a document no window shows.
    CQueueDoc alone{Bench().conversation};
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQFrmWnd> window;
};

void RunAgainstFloor(benchmark::State& state, bool replaced)
{
    const std::vector<QByteArray>& replies = Bench().replies;
    std::unique_ptr<Client> mine;
    std::unique_ptr<Client> floor;
    // Untimed: the frames, and for the replace road the list already shown.
    const auto prepare = [&] {
        mine.reset();
        floor.reset();
        mine = std::make_unique<Client>();
        floor = std::make_unique<Client>();
        if (replaced) {
            mine->Take(replies);
            mine->Open();
            floor->Take(replies);
            floor->Open();
            Client::Take(floor->alone, replies);
        }
    };
    prepare();
    // Each side times its own part; the pair's measure reads it.
    double seconds = 0;
    std::vector<double> mineSeconds;
    std::vector<double> floorSeconds;
    const bench::Measure byOwnTime = [&seconds](const std::function<bool()>& run, bool* ok) {
        *ok = run() && *ok;
        return seconds;
    };
    bench::RunPaired(
        state,
        [&] {
            bool ok = true;
            seconds = bench::ThreadCpuSeconds(
                [&] {
                    if (!replaced)
                        mine->Open();
                    mine->Take(replies);
                    QApplication::processEvents();
                    return mine->Shows(kEntries);
                },
                &ok);
            mineSeconds.push_back(seconds);
            return ok;
        },
        [&] {
            bool ok = true;
            seconds = bench::ThreadCpuSeconds(
                [&] {
                    if (replaced) {
                        // The document's own work, and the list painted once.
                        Client::Take(floor->alone, replies);
                        floor->window->View()->List().viewport()->repaint();
                    } else {
                        floor->Take(replies);
                        floor->Open();
                    }
                    return floor->Shows(kEntries);
                },
                &ok);
            floorSeconds.push_back(seconds);
            return ok;
        },
        prepare, byOwnTime);
    state.counters["per_reply_us"] = 1e6 * (bench::Median(mineSeconds) - bench::Median(floorSeconds)) / kEntries;
}

void BM_Arrives(benchmark::State& state)
{
    RunAgainstFloor(state, false);
}
BENCHMARK(BM_Arrives)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_Replaced(benchmark::State& state)
{
    RunAgainstFloor(state, true);
}
BENCHMARK(BM_Replaced)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // A profile of its own: the bench writes the date format it reads.
    QTemporaryDir profile;
    qputenv("KWVD_REGISTRY_DIR", profile.filePath(QStringLiteral("registry")).toUtf8());
    qputenv("XDG_DATA_HOME", profile.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", profile.filePath(QStringLiteral("config")).toUtf8());
    return bench::RunWithQApplication(argc, argv);
}
