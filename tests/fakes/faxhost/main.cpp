// fake-fax-host: the host's fax program over the emulated host's data
// queues (README.md). Registered with
//   emuhost program add SYS LIB/PGM /abs/fake-fax-host --library LIB --fixture FILE --log FILE
// a CALL PGM(LIB/PGM) PARM(SENDQ RECVQ) starts it; by hand it takes the two
// queue names itself, with KWVD_EMUHOST and KWVD_EMUHOST_SYSTEM set.

#include "tests/fakes/faxhost/FakeFaxHost.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char kUsage[] = "usage: fake-fax-host --library LIB --fixture FILE --log FILE SENDQ RECVQ\n"
                      "  with KWVD_EMUHOST (the store) and KWVD_EMUHOST_SYSTEM (the system) set\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    kwvd::fakes::FakeFaxOptions options;
    QStringList queues;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--library" && hasValue)
            options.library = args[++i];
        else if (arg == u"--fixture" && hasValue)
            options.fixturePath = args[++i];
        else if (arg == u"--log" && hasValue)
            options.logPath = args[++i];
        else if (arg.startsWith(u"--"))
            return Usage();
        else
            queues << arg;
    }
    options.system = qEnvironmentVariable("KWVD_EMUHOST_SYSTEM");
    if (queues.size() != 2 || options.library.isEmpty() || options.fixturePath.isEmpty() || options.logPath.isEmpty()
        || options.system.isEmpty())
        return Usage();
    options.sendQueue = queues[0];
    options.receiveQueue = queues[1];
    return kwvd::fakes::RunFakeFaxHost(options);
}
