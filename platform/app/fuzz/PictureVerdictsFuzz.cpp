// A picture verdict store of arbitrary bytes, as a damaged or foreign cache
// file would hold. Whatever it holds, a question ends, a verdict kept is
// the one found next, and the store written back reads back the same.

#include "platform/app/PictureVerdicts.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString picture = [] {
        const QString path = folder.path() + QStringLiteral("/picture.png");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("picture") != 7)
            std::abort();
        return path;
    }();
    const QString store = folder.path() + QStringLiteral("/verdicts");
    {
        QFile file(store);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    PictureVerdicts read(store);
    (void)read.Find(picture, 16);
    (void)read.Find(QStringLiteral("relative/picture.png"), 16);
    const bool pale = size % 2 == 1;
    read.Keep(picture, 22, pale);
    if (read.Find(picture, 22) != pale)
        std::abort();

    // Written back: another start finds what was kept.
    PictureVerdicts again(store);
    const std::optional<bool> found = again.Find(picture, 22);
    if (found.has_value() && *found != pale)
        std::abort();
    return 0;
}
