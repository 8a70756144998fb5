// A desktop icon theme of arbitrary bytes: its index.theme is the input up
// to the first NUL byte, its icon-theme.cache the rest. Whatever they hold,
// a look-up ends, names only files inside the theme's folders, and the best
// of them is found whenever there is one.

#include "platform/app/ThemePictures.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Write(const QString& path, const char* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(data, qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static int input = 0;
    // A search folder of its own for each input: themes read are kept per
    // list of search folders.
    const QString root = folder.path() + QStringLiteral("/in") + QString::number(input++);
    const QString theme = root + QStringLiteral("/fuzz");
    for (const char* sub : {"16x16/actions", "scalable/actions", "32x32/apps"})
        if (!QDir().mkpath(theme + u'/' + QLatin1String(sub)))
            std::abort();
    Write(theme + QStringLiteral("/16x16/actions/document-new.png"), "", 0);
    Write(theme + QStringLiteral("/scalable/actions/document-new.svg"), "", 0);
    Write(theme + QStringLiteral("/32x32/apps/edit-copy.png"), "", 0);

    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t split = std::find(bytes, bytes + size, '\0') - bytes;
    Write(theme + QStringLiteral("/index.theme"), bytes, split);
    if (split < size)
        Write(theme + QStringLiteral("/icon-theme.cache"), bytes + split + 1, size - split - 1);

    for (const char* name : {"document-new", "edit-copy", "missing-name", "fuzz"}) {
        const std::vector<ThemeFile> files = FindThemeFiles({root}, QStringLiteral("fuzz"), QLatin1String(name));
        for (const ThemeFile& file : files)
            if (!file.file.startsWith(root + u'/'))
                std::abort();
        for (int size : {16, 22, 32}) {
            const ThemeFile* best = BestThemeFile(files, size, 1);
            if ((best == nullptr) != files.empty())
                std::abort();
        }
    }
    QDir(root).removeRecursively();
    return 0;
}
