#include "platform/app/ThemePictures.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

#include <sys/mman.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

namespace {

bool StatPath(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool IsFile(const QString& path)
{
    struct stat info
    {};
    return StatPath(path, info) && S_ISREG(info.st_mode);
}

bool IsFolder(const QString& path)
{
    struct stat info
    {};
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool NewerThan(const struct stat& a, const struct stat& b)
{
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec)
        return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// A theme folder's icon-theme.cache: which of its folders hold each name.
// Taken only when it is newer than the theme's folder and every folder it
// lists, as the tools that write it leave it; a stale or damaged cache is
// not read and every folder is looked in instead.
class FolderCache
{
public:
    explicit FolderCache(const QString& themeFolder)
    {
        const QString path = themeFolder + QStringLiteral("/icon-theme.cache");
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat cache
        {};
        struct stat folder
        {};
        if (::fstat(fd, &cache) != 0 || !StatPath(themeFolder, folder) || NewerThan(folder, cache)
            || cache.st_size < 12) {
            ::close(fd);
            return;
        }
        void* data = ::mmap(nullptr, size_t(cache.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (data == MAP_FAILED)
            return;
        m_data = static_cast<const unsigned char*>(data);
        m_mapped = size_t(cache.st_size);
        m_size = quint32(std::min<off_t>(cache.st_size, UINT32_MAX));
        m_valid = Read16(0) == 1;
        const quint32 folders = Read32(8);
        const quint32 count = Read32(folders);
        for (quint32 i = 0; m_valid && i < count; ++i) {
            const char* name = String(Read32(folders + 4 + 4 * i));
            struct stat listed
            {};
            if (name == nullptr)
                m_valid = false;
            else if (StatPath(themeFolder + u'/' + QString::fromUtf8(name), listed) && NewerThan(listed, cache))
                m_valid = false;
        }
    }
    ~FolderCache()
    {
        if (m_data != nullptr)
            ::munmap(const_cast<unsigned char*>(m_data), m_mapped);
    }
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;

    bool Valid() const { return m_valid; }

    // The folders the cache lists for `name`, in its order; none when it
    // does not know the name. A damaged entry makes the cache invalid.
    QStringList Folders(const QByteArray& name)
    {
        QStringList found;
        if (!m_valid || name.isEmpty())
            return found;
        const quint32 table = Read32(4);
        const quint32 buckets = Read32(table);
        if (!m_valid || buckets == 0) {
            m_valid = false;
            return found;
        }
        quint32 entry = Read32(table + 4 + 4 * (Hash(name) % buckets));
        // A chain longer than the file has entries loops.
        for (quint32 steps = 0; m_valid && entry != 0 && steps < m_size / 12; ++steps) {
            const char* entryName = String(Read32(entry + 4));
            if (entryName != nullptr && name == entryName) {
                const quint32 folders = Read32(8);
                const quint32 folderCount = Read32(folders);
                const quint32 images = Read32(entry + 8);
                const quint32 imageCount = Read32(images);
                if (!m_valid || imageCount > (m_size - images) / 8) {
                    m_valid = false;
                    return {};
                }
                for (quint32 i = 0; i < imageCount; ++i) {
                    const quint32 index = Read16(images + 4 + 8 * i);
                    const char* folder = index < folderCount ? String(Read32(folders + 4 + 4 * index)) : nullptr;
                    if (folder == nullptr) {
                        m_valid = false;
                        return {};
                    }
                    found << QString::fromUtf8(folder);
                }
                return found;
            }
            entry = Read32(entry);
        }
        if (entry != 0)
            m_valid = false;
        return found;
    }

private:
    // The cache's own hash of a name, over its bytes as signed chars.
    static quint32 Hash(const QByteArray& name)
    {
        quint32 hash = quint32(static_cast<signed char>(name[0]));
        for (qsizetype i = 1; i < name.size(); ++i)
            hash = (hash << 5) - hash + quint32(static_cast<signed char>(name[i]));
        return hash;
    }
    quint32 Read16(quint32 at)
    {
        if (at > m_size - 2 || m_size < 2) {
            m_valid = false;
            return 0;
        }
        return quint32(m_data[at]) << 8 | m_data[at + 1];
    }
    quint32 Read32(quint32 at)
    {
        if (at > m_size - 4 || m_size < 4) {
            m_valid = false;
            return 0;
        }
        return quint32(m_data[at]) << 24 | quint32(m_data[at + 1]) << 16 | quint32(m_data[at + 2]) << 8
               | m_data[at + 3];
    }
    // A string of the cache, ended within it; null when it is not.
    const char* String(quint32 at)
    {
        if (at >= m_size || std::memchr(m_data + at, 0, m_size - at) == nullptr) {
            m_valid = false;
            return nullptr;
        }
        return reinterpret_cast<const char*>(m_data + at);
    }

    const unsigned char* m_data = nullptr;
    size_t m_mapped = 0;
    quint32 m_size = 0;
    bool m_valid = false;
};

// One theme's index, as far as a look-up needs it.
struct Theme
{
    bool valid = false;
    QStringList parents;
    std::vector<ThemeFolder> folders; // in the order of their names
    std::vector<QString> contentFolders;
    std::vector<std::unique_ptr<FolderCache>> caches; // one a content folder
};

std::string_view Trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

int ToInt(std::string_view value, int otherwise)
{
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc() && end == value.data() + value.size() ? number : otherwise;
}

// The index.theme keys a look-up needs: the themes inherited, and each
// folder's size and how it scales. A section with no Size, or a Size of 0,
// is no folder of pictures. Read in place: the index of a large theme has
// hundreds of keys, and the first look-up waits on it.
void ReadIndex(std::string_view text, Theme& theme)
{
    struct Section
    {
        std::string_view name, size, type, minSize, maxSize, threshold, scale;
    };
    std::vector<Section> sections;
    bool inHeader = false;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::string_view name = line.back() == ']' ? line.substr(1, line.size() - 2) : std::string_view();
            inHeader = name == "Icon Theme";
            if (!inHeader && !name.empty())
                sections.push_back({name, {}, {}, {}, {}, {}, {}});
            else if (!inHeader && !sections.empty())
                sections.back().name = {};
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (inHeader) {
            if (key != "Inherits")
                continue;
            theme.parents.clear();
            for (const QByteArray& parent : QByteArray(value.data(), qsizetype(value.size())).split(','))
                if (!parent.trimmed().isEmpty())
                    theme.parents << QString::fromUtf8(parent.trimmed());
            continue;
        }
        if (sections.empty() || sections.back().name.empty())
            continue;
        Section& section = sections.back();
        if (key == "Size")
            section.size = value;
        else if (key == "Type")
            section.type = value;
        else if (key == "MinSize")
            section.minSize = value;
        else if (key == "MaxSize")
            section.maxSize = value;
        else if (key == "Threshold")
            section.threshold = value;
        else if (key == "Scale")
            section.scale = value;
    }
    for (const Section& section : sections) {
        ThemeFolder folder;
        folder.size = ToInt(section.size, 0);
        if (folder.size == 0)
            continue;
        folder.path = QString::fromUtf8(section.name.data(), qsizetype(section.name.size()));
        folder.kind = section.type == "Fixed"      ? ThemeFolder::Kind::Fixed
                      : section.type == "Scalable" ? ThemeFolder::Kind::Scalable
                                                   : ThemeFolder::Kind::Threshold;
        folder.minSize = ToInt(section.minSize, folder.size);
        folder.maxSize = ToInt(section.maxSize, folder.size);
        folder.threshold = ToInt(section.threshold, 2);
        folder.scale = std::max(1, ToInt(section.scale, 1));
        theme.folders.push_back(folder);
    }
    // Looked in by the folders' names when no cache says where.
    std::stable_sort(theme.folders.begin(), theme.folders.end(),
                     [](const ThemeFolder& a, const ThemeFolder& b) { return a.path < b.path; });
    // Every theme falls back on hicolor.
    if (!theme.parents.contains(QStringLiteral("hicolor")))
        theme.parents << QStringLiteral("hicolor");
}

// The themes read so far, for one list of search folders: a test or the
// program may point Qt at others, and then they are read again.
Theme& ThemeNamed(const QStringList& searchPaths, const QString& name)
{
    static QStringList readUnder;
    static QHash<QString, std::shared_ptr<Theme>> themes;
    if (readUnder != searchPaths) {
        themes.clear();
        readUnder = searchPaths;
    }
    std::shared_ptr<Theme>& slot = themes[name];
    if (slot)
        return *slot;
    slot = std::make_shared<Theme>();
    Theme& theme = *slot;
    for (const QString& search : searchPaths) {
        const QString folder = search + u'/' + name;
        if (!IsFolder(folder))
            continue;
        theme.contentFolders.push_back(folder);
        theme.caches.push_back(std::make_unique<FolderCache>(folder));
        if (theme.valid)
            continue;
        QFile index(folder + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::ReadOnly)) {
            theme.valid = true;
            const QByteArray text = index.readAll();
            ReadIndex(std::string_view(text.constData(), size_t(text.size())), theme);
        }
    }
    return theme;
}

std::vector<ThemeFile> FilesInTheme(Theme& theme, const QString& name)
{
    std::vector<ThemeFile> pngs;
    std::vector<ThemeFile> svgs;
    const QByteArray utf8 = name.toUtf8();
    for (size_t i = 0; i < theme.contentFolders.size(); ++i) {
        std::vector<const ThemeFolder*> folders;
        FolderCache& cache = *theme.caches[i];
        const QStringList listed = cache.Folders(utf8);
        if (cache.Valid()) {
            for (const QString& path : listed) {
                const auto known = std::find_if(theme.folders.begin(), theme.folders.end(),
                                                [&path](const ThemeFolder& folder) { return folder.path == path; });
                if (known != theme.folders.end())
                    folders.push_back(&*known);
            }
        } else {
            for (const ThemeFolder& folder : theme.folders)
                folders.push_back(&folder);
        }
        const QString base = theme.contentFolders[i] + u'/';
        for (const ThemeFolder* folder : folders) {
            const QString stem = base + folder->path + u'/' + name;
            if (const QString png = stem + QStringLiteral(".png"); IsFile(png))
                pngs.push_back({png, *folder, false});
            else if (const QString svg = stem + QStringLiteral(".svg"); IsFile(svg))
                svgs.push_back({svg, *folder, true});
        }
    }
    pngs.insert(pngs.end(), svgs.begin(), svgs.end());
    return pngs;
}

std::vector<ThemeFile> FindIn(const QStringList& searchPaths, const QString& themeName, const QString& name,
                              std::set<QString>& visited)
{
    visited.insert(themeName);
    Theme& theme = ThemeNamed(searchPaths, themeName);
    if (!theme.valid)
        return {};
    std::vector<ThemeFile> files = FilesInTheme(theme, name);
    if (!files.empty())
        return files;
    const QStringList parents = theme.parents;
    for (const QString& parent : parents) {
        if (visited.count(parent) != 0)
            continue;
        files = FindIn(searchPaths, parent, name, visited);
        if (!files.empty())
            return files;
    }
    return {};
}

bool Fits(const ThemeFolder& folder, int size, int scale)
{
    if (folder.scale != scale)
        return false;
    switch (folder.kind) {
    case ThemeFolder::Kind::Fixed:
        return folder.size == size;
    case ThemeFolder::Kind::Scalable:
        return folder.minSize <= size && size <= folder.maxSize;
    case ThemeFolder::Kind::Threshold:
        return folder.size - folder.threshold <= size && size <= folder.size + folder.threshold;
    }
    return false;
}

int Distance(const ThemeFolder& folder, int size, int scale)
{
    const int wanted = size * scale;
    switch (folder.kind) {
    case ThemeFolder::Kind::Fixed:
        return std::abs(folder.size * folder.scale - wanted);
    case ThemeFolder::Kind::Scalable:
        if (wanted < folder.minSize * folder.scale)
            return folder.minSize * folder.scale - wanted;
        return wanted > folder.maxSize * folder.scale ? wanted - folder.maxSize * folder.scale : 0;
    case ThemeFolder::Kind::Threshold:
        if (wanted < (folder.size - folder.threshold) * folder.scale)
            return folder.minSize * folder.scale - wanted;
        return wanted > (folder.size + folder.threshold) * folder.scale ? wanted - folder.maxSize * folder.scale : 0;
    }
    return INT_MAX;
}

// Named as PNG, so that Qt does not load every image plug-in to ask which
// of them reads the file; a file that is something else under the name is
// still read by its content.
QPixmap ReadPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        image = QImage(file);
    return QPixmap::fromImage(std::move(image));
}

// Draws a theme picture from its files: the one that fits the size asked,
// a larger one scaled down, never one scaled up; the other modes as the
// style shows them.
class ThemePictureEngine : public QIconEngine
{
public:
    ThemePictureEngine(QString name, std::vector<ThemeFile> files) : m_name(std::move(name)), m_files(std::move(files))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const ThemeFile* file = BestThemeFile(m_files, std::min(size.width(), size.height()), 1);
        if (file == nullptr)
            return {};
        if (file->scalable)
            return size;
        const int side = std::min(file->folder.size * file->folder.scale, std::min(size.width(), size.height()));
        return {side, side};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int whole = std::max(1, qCeil(scale));
        const ThemeFile* file = BestThemeFile(m_files, std::min(size.width(), size.height()), whole);
        if (file == nullptr)
            return {};
        const QSize pixels = size * scale;
        QPixmap drawn;
        if (file->scalable) {
            drawn = Svg(file->file).pixmap(pixels);
        } else {
            drawn = Png(file->file);
            if (drawn.width() > pixels.width() || drawn.height() > pixels.height())
                drawn = drawn.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (drawn.isNull())
            return drawn;
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        drawn.setDevicePixelRatio(scale);
        return drawn;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const ThemeFile& file : m_files)
            sizes << QSize(file.folder.size, file.folder.size);
        return sizes;
    }
    QString iconName() override { return m_name; }
    bool isNull() override { return m_files.empty(); }
    QString key() const override { return QStringLiteral("KWVDThemePicture"); }
    QIconEngine* clone() const override
    {
        auto* copy = new ThemePictureEngine(m_name, m_files);
        copy->m_pngs = m_pngs;
        copy->m_svgs = m_svgs;
        return copy;
    }

private:
    const QPixmap& Png(const QString& file)
    {
        auto found = m_pngs.find(file);
        if (found == m_pngs.end())
            found = m_pngs.insert(file, ReadPng(file));
        return *found;
    }
    const QIcon& Svg(const QString& file)
    {
        auto found = m_svgs.find(file);
        if (found == m_svgs.end())
            found = m_svgs.insert(file, QIcon(file));
        return *found;
    }

    QString m_name;
    std::vector<ThemeFile> m_files;
    QHash<QString, QPixmap> m_pngs;
    QHash<QString, QIcon> m_svgs;
};

} // namespace

std::vector<ThemeFile> FindThemeFiles(const QStringList& searchPaths, const QString& theme, const QString& name)
{
    if (theme.isEmpty() || name.isEmpty() || name.contains(u'/'))
        return {};
    std::set<QString> visited;
    return FindIn(searchPaths, theme, name, visited);
}

const ThemeFile* BestThemeFile(const std::vector<ThemeFile>& files, int size, int scale)
{
    for (const ThemeFile& file : files)
        if (Fits(file.folder, size, scale))
            return &file;
    const ThemeFile* nearest = nullptr;
    int shortest = INT_MAX;
    for (const ThemeFile& file : files) {
        const int distance = Distance(file.folder, size, scale);
        if (nearest == nullptr || distance < shortest) {
            nearest = &file;
            shortest = distance;
        }
    }
    return nearest;
}

QIcon ThemePicture(const QString& name)
{
    return ThemePictureOf(name, FindThemeFiles(QIcon::themeSearchPaths(), QIcon::themeName(), name));
}

QIcon ThemePictureOf(const QString& name, std::vector<ThemeFile> files)
{
    if (files.empty())
        return {};
    return QIcon(new ThemePictureEngine(name, std::move(files)));
}
