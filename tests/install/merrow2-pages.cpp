// A program outside the family that hands Merrow2 pages of its own and
// gives its translator a file: built against the installed headers and
// Merrow2.pc alone, so the page list's and the file's classes must come from
// what the pkg-config file links. The system is not there: the export fails
// with its message, and the program goes on.
#include <hostaccess/api/EntryPoints.h>
#include <platform/framework/File.h>

#include <QString>

#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: merrow2-pages FILE\n");
        return 2;
    }
    void* library = dlopen("libMerrow2.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "merrow2-pages: %s\n", dlerror());
        return 1;
    }
    const auto exportPages =
        reinterpret_cast<ExportSpooledFileProc>(dlsym(library, MerrowEntryPoint::kExportSpooledFile));
    const auto createTranslator =
        reinterpret_cast<CreateTranslatorProc>(dlsym(library, MerrowEntryPoint::kCreateTranslator));
    if (exportPages == nullptr || createTranslator == nullptr) {
        std::fprintf(stderr, "merrow2-pages: an entry point is missing\n");
        return 1;
    }

    // Two pages of two lines each, line n at element n.
    auto* pages = new SpooledPageList;
    for (int page = 1; page <= 2; ++page) {
        auto* lines = new CStringArray;
        lines->Add(QString());
        lines->Add(QStringLiteral("page %1 line 1").arg(page));
        lines->Add(QStringLiteral("page %1 line 2").arg(page));
        pages->AddTail(lines);
    }
    const QString system = QStringLiteral("NOSUCHSYSTEM");
    SpooledFileIdentity identity{};
    int pageSize[2] = {14, 2};
    const BOOL exported = exportPages(&system, &identity, &pages, pageSize, 37, 0);
    // The pages stay the caller's.
    const qsizetype count = pages->GetCount();
    while (!pages->IsEmpty())
        delete pages->RemoveHead();
    delete pages;

    // The translator writes into a file the caller opened.
    CFile file;
    if (!file.Open(QString::fromLocal8Bit(argv[1]), CFile::modeCreate | CFile::modeReadWrite)) {
        std::fprintf(stderr, "merrow2-pages: %s cannot be opened\n", argv[1]);
        return 1;
    }
    ITranslator* translator = createTranslator(&system);
    const bool translates = translator != nullptr;
    file.Write("KWVD", 4);
    const ULONGLONG length = file.GetLength();
    file.Close();
    delete translator;
    std::printf("pages=%lld exported=%d translator=%s length=%llu\n", static_cast<long long>(count), exported,
                translates ? "yes" : "no", static_cast<unsigned long long>(length));
    return 0;
}
