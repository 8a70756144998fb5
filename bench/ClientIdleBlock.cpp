// The longest block of the fax client's window thread while the host fax
// program is silent: the client's idle driver runs its passes in the event
// loop with a request outstanding that is never answered, and a 1 ms timer
// in the same loop records the longest gap between its ticks. The floor is
// the same loop with no conversation at all. "longest_block_ms" is the
// longest gap with the conversation, "floor_ms" without, "ratio" the one
// over the other; "reads" counts the looks at the receive queue.
#include "faxclient/ClientIdleDriver.h"
#include "faxclient/FaxHostConversation.h"
#include "faxclient/HostProtocol.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include "bench/QtBenchMain.h"

namespace {

const QString kSystem = QStringLiteral("KWVDSYS");
constexpr int kRunMs = 3000;

class SilentFrame : public CConversationFrame
{
public:
    void ShowMessage(const QString&, int) override {}
    void SetSystemName(const QString&) override {}
    QString SharedFolder() const override { return QStringLiteral("\\\\KWVDSYS\\QDLS\\DARVEL\\"); }
    void SetHostTimeOffset(qint64) override {}
    std::optional<QString> SelectSystem() override { return kSystem; }
};

// The longest gap between ticks of a 1 ms timer over kRunMs of the loop.
double LongestGapMs()
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // The gaps between ticks, not the loop's start.
        if (last != 0)
            longest = std::max(longest, now - last);
        last = now;
        if (now > qint64(kRunMs) * 1000000)
            QCoreApplication::exit(0);
    });
    tick.start(1);
    QCoreApplication::exec();
    return double(longest) / 1e6;
}

void BM_WindowThreadWhileTheHostIsSilent(benchmark::State& state)
{
    QTemporaryDir store;
    qputenv("KWVD_EMUHOST", store.path().toLocal8Bit());
    qputenv("KWVD_COMPUTER_NAME", "PC1");
    using namespace kwvd::clientaccess;
    QString error;
    HostSystem system;
    system.name = kSystem;
    system.ccsid = 285;
    system.userId = QStringLiteral("FAXUSER");
    // A program that starts and answers nothing.
    if (!AddSystem(system, true, &error) || !AddLibrary(kSystem, QStringLiteral("KWVD"), &error)
        || !AddHostFolder(kSystem, QStringLiteral("QDLS/DARVEL"), &error)
        || !AddProgram(kSystem, {QStringLiteral("KWVD"), QStringLiteral("FAXPGM"), QStringLiteral("/bin/true"), {}},
                       &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        const double floor = LongestGapMs();
        SilentFrame frame;
        CFaxHostConversation conversation;
        conversation.SetFrame(&frame);
        ConversationSettings settings;
        settings.systemName = kSystem;
        settings.library = QStringLiteral("KWVD");
        settings.remoteProgram = QStringLiteral("KWVD/FAXPGM");
        conversation.CopySettings(settings);
        CClientIdleDriver driver(conversation);
        if (!conversation.CreateConverters()
            || !conversation.SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt)) {
            state.SkipWithError("the request could not be sent");
            return;
        }
        const double longest = LongestGapMs();
        state.counters["longest_block_ms"] = longest;
        state.counters["floor_ms"] = floor;
        state.counters["ratio"] = floor > 0 ? longest / floor : 0;
        state.counters["reads"] = double(conversation.IdleReads());
        state.counters["outstanding"] = conversation.PendingRequests();
        conversation.StopHostConversation();
    }
}
BENCHMARK(BM_WindowThreadWhileTheHostIsSilent)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithQApplication<QCoreApplication>(argc, argv);
}
