// Fuzz target for the file of unique names: each input is REGPCUSR.LOG as
// another computer may have left it. The computer PC1 gets six letters or a
// failure; the file either stays as it was or gains exactly one record; a
// second call gives the same letters and writes nothing.
//   unique_name_file_fuzz -rss_limit_mb=2048 <work folder> seeds/unique_name_file_fuzz

#include "shared/uniquename/UniqueName.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString g_path;

QByteArray ReadFile()
{
    QFile file(g_path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

[[noreturn]] void Fail(const char* what, const QByteArray& file)
{
    std::fprintf(stderr, "%s\nfile: %s\n", what, file.toPercentEncoding().constData());
    std::abort();
}

bool AreLetters(const QByteArray& letters)
{
    if (letters.size() != 6)
        return false;
    for (char c : letters)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/unique_name_file_fuzz.XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        std::abort();
    g_path = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("REGPCUSR.LOG"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(g_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            std::abort();
    }

    const UniqueNameOutcome first = FindOrAddUniqueName(g_path, "PC1");
    const QByteArray after = ReadFile();
    if (first.status != UniqueNameStatus::Ok) {
        if (first.added || after != input)
            Fail("a failure changed the file", after);
        return 0;
    }
    if (!AreLetters(first.letters))
        Fail("letters that are not six capitals", after);
    if (!first.added) {
        if (after != input)
            Fail("a found name changed the file", after);
    } else {
        const QByteArray record = "PC1," + first.letters + ';';
        const QByteArray separated = ';' + record;
        if (after != input + record && after != input + separated)
            Fail("the file did not gain exactly one record", after);
    }

    const UniqueNameOutcome second = FindOrAddUniqueName(g_path, "PC1");
    if (second.status != UniqueNameStatus::Ok || second.added || second.letters != first.letters)
        Fail("the second call did not find the first one's letters", after);
    if (ReadFile() != after)
        Fail("the second call changed the file", after);
    return 0;
}
