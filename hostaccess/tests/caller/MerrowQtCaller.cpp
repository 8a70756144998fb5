// merrow-qt-caller: a Qt program outside the system that loads the host
// access library by name and asks it to run a program and to submit CRTWVD
// on SYSTEM, whose host may be down. With --application it makes a Qt
// application of its own first (on the platform its environment names) and
// answers every box the library shows, printing its text; without, it
// holds Qt's strings only, as a program with no windows does, and also asks
// for the export dialog.
//
//     merrow-qt-caller [--application] SYSTEM
//
// Output: "NAME=RESULT" for each call, "box: TEXT" for each box answered,
// then "returned". Exit status 2 when the library or an entry point is
// missing.

#include "hostaccess/api/EntryPoints.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void* LoadMerrow()
{
    const QString path = QDir(qEnvironmentVariable("KWVD_LIBRARY_PATH")).filePath(QStringLiteral("libMerrow2.so"));
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    return library ? library : dlopen("libMerrow2.so", RTLD_NOW | RTLD_LOCAL);
}

template <typename Proc>
Proc Find(void* library, const char* name)
{
    auto* entry = reinterpret_cast<Proc>(dlsym(library, name));
    if (!entry) {
        std::fprintf(stderr, "merrow-qt-caller: no %s\n", name);
        std::exit(2);
    }
    return entry;
}

// A user who reads each box and closes it.
void AnswerBoxes(QTimer& timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                std::printf("box: %s\n", box->text().toUtf8().constData());
                box->done(QMessageBox::Ok);
            }
        }
    });
    timer.start(20);
}

} // namespace

int main(int argc, char** argv)
{
    const bool withApplication = argc == 3 && std::strcmp(argv[1], "--application") == 0;
    if (argc != 2 && !withApplication) {
        std::fprintf(stderr, "usage: merrow-qt-caller [--application] SYSTEM\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::unique_ptr<QApplication> application;
    QTimer answering;
    if (withApplication) {
        application = std::make_unique<QApplication>(argc, argv);
        AnswerBoxes(answering);
    }
    void* library = LoadMerrow();
    if (!library) {
        std::fprintf(stderr, "merrow-qt-caller: libMerrow2.so not loaded: %s\n", dlerror());
        return 2;
    }
    const auto callProgram = Find<CallRemoteProgramProc>(library, MerrowEntryPoint::kCallRemoteProgram);
    const auto callCrtWvd = Find<CallCRTWVDProc>(library, MerrowEntryPoint::kCallCRTWVD);
    const auto exportFile = Find<ExportSpooledFileProc>(library, MerrowEntryPoint::kExportSpooledFile);

    const QString system = QString::fromLocal8Bit(argv[argc - 1]);
    const QString program = QStringLiteral("KWVD/PCWVDCL");
    const QString parameters = QStringLiteral("INVOICE KWVD");
    std::printf("CallRemoteProgram=%d\n", callProgram(&system, &program, &parameters));
    CrtWvdRequest request;
    request.SetSystem(system);
    request.SetLibrary(QStringLiteral("KWVD"));
    request.SetWvdName(QStringLiteral("INVOICE"));
    request.GetIdentity().SetOutputQueue(QStringLiteral("QPRINT"));
    request.GetIdentity().SetOutputQueueLibrary(QStringLiteral("KWVD"));
    std::printf("CallCRTWVD=%d\n", callCrtWvd(&request));
    if (!withApplication) {
        int pageSize[2] = {80, 66};
        std::printf("ExportSpooledFile=%d\n", exportFile(&system, nullptr, nullptr, pageSize, 37, 0));
    }
    std::printf("returned\n");
    return 0;
}
