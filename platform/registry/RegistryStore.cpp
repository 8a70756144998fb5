#include "platform/registry/RegistryStore.h"

#include "platform/framework/UserFolders.h"

#include "platform/framework/CrashPoint.h"
#include "platform/framework/DamagedFileKeeper.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/FileLock.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/framework/UniqueFd.h"
#include "platform/registry/RegistryFormat.h"
#include "platform/registry/RegistryNode.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwvd {

namespace {

// Far beyond any real settings file; a bigger one is refused, not read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// "Some lines of the settings file %1 could not be read (line %2) and were
// left out.\nThe file as it was has been kept as %3."
constexpr UINT IDS_SETTINGS_FILE_KEPT = 12561;

void Warn(const QString& message)
{
    qWarning().noquote() << "registry:" << message;
}

// One root's file as last read.
struct RootState
{
    QString path;
    bool loaded = false;  // the fields below describe path
    bool readable = true; // false: there but not taken in, so never written over
    bool present = false;
    // Held open so that the inode stays ours: no later file can reuse its
    // number and pass for the file we parsed.
    UniqueFd fd;
    struct stat status
    {};
    RegistryNode tree;
    // Numbers of the lines the parse left out.
    std::vector<int> droppedLines;
};

// A file with unreadable lines that a write kept aside, to be told once the
// store's locks are let go.
struct KeptFile
{
    QString path;
    QString kept;
    std::vector<int> droppedLines;
};

QString LineList(const std::vector<int>& lines)
{
    QStringList numbers;
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i)
        numbers.append(QString::number(lines[i]));
    if (lines.size() > 10)
        numbers.append(QStringLiteral("..."));
    return numbers.join(QStringLiteral(", "));
}

void TellKept(const KeptFile& file)
{
    Warn(QStringLiteral("%1 had unreadable lines (line %2); kept as %3")
             .arg(file.path, LineList(file.droppedLines), file.kept));
    // A box needs the user-interface thread; elsewhere the log says it.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && app->thread() != QThread::currentThread())
        return;
    static const StringTable::Entry text[] = {
        {IDS_SETTINGS_FILE_KEPT, "Some lines of the settings file %1 could not be read (line %2) and were left "
                                 "out.\nThe file as it was has been kept as %3."},
    };
    StringTable::Add(text);
    Prompts().MessageBox(FormatResMessage(IDS_SETTINGS_FILE_KEPT, file.path, LineList(file.droppedLines), file.kept),
                         {}, MB_OK | MB_ICONWARNING);
}

int IndexOf(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::CurrentUser:
        return 0;
    case RegistryRoot::LocalMachine:
        return 1;
    case RegistryRoot::ClassesRoot:
        return 2;
    }
    return 0;
}

const char* FileNameOf(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::CurrentUser:
        return "user.reg";
    case RegistryRoot::LocalMachine:
        return "machine.reg";
    case RegistryRoot::ClassesRoot:
        return "classes.reg";
    }
    return "user.reg";
}

QString OsError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool ReadAll(int fd, std::string& text)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (static_cast<qint64>(text.size()) + got > kMaxFileSize) {
            errno = EFBIG;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

void LoadRoot(RootState& state, const QString& path)
{
    state = RootState();
    state.path = path;
    state.loaded = true;

    const QByteArray native = QFile::encodeName(path);
    UniqueFd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return;
        Warn(QStringLiteral("cannot read %1: %2").arg(path, OsError(error)));
        state.loaded = false;
        state.readable = false;
        return;
    }

    state.present = true;
    if (::fstat(fd.Get(), &state.status) != 0) {
        Warn(QStringLiteral("cannot read %1: %2").arg(path, OsError(errno)));
        state.loaded = false;
        state.readable = false;
        return;
    }
    state.fd = std::move(fd);
    if (!S_ISREG(state.status.st_mode)) {
        Warn(QStringLiteral("%1 is not a file; its settings are left alone").arg(path));
        state.readable = false;
        return;
    }
    std::string text;
    if (state.status.st_size > kMaxFileSize || !ReadAll(state.fd.Get(), text)) {
        const int error = state.status.st_size > kMaxFileSize ? EFBIG : errno;
        Warn(QStringLiteral("cannot read %1: %2").arg(path, OsError(error)));
        state.readable = false;
        return;
    }

    ParsedRegistry parsed = ParseRegistryText(text);
    if (!parsed.supported) {
        Warn(QStringLiteral("%1 has a format this program does not know; it is left alone").arg(path));
        state.readable = false;
        return;
    }
    if (!parsed.droppedLines.empty())
        Warn(QStringLiteral("%1: unreadable lines left out (line %2); the next change keeps the file aside first")
                 .arg(path, LineList(parsed.droppedLines)));
    state.tree = std::move(parsed.root);
    state.droppedLines = std::move(parsed.droppedLines);
}

// Writes the text beside the file and renames it over, so that a reader sees
// the old file or the new one, never part of either; the folder is forced to
// disk after the rename, so a power cut cannot undo a change. Returns the
// new file, still open, or nothing when the old file is left as it was.
UniqueFd ReplaceFile(const QString& path, const std::string& text, QString& failure)
{
    LockedReplace how;
    how.beforeRename = crash_points::kRegistryBeforeRename;
    how.afterRename = nullptr;
    try {
        return ReplaceFileUnderLock(path, QByteArray::fromStdString(text), how);
    } catch (const CFileException& error) {
        failure = QStringLiteral("cannot write %1: %2").arg(path, OsError(static_cast<int>(error.m_lOsError)));
        return {};
    }
}

// The names of parent\subKey, or false when subKey is not a usable path.
bool ResolvePath(const RegistryKey& parent, QStringView subKey, QStringList& parentNames, QStringList& subNames)
{
    return RegistryNode::SplitPath(parent.Path(), parentNames) && RegistryNode::SplitPath(subKey, subNames)
           && parentNames.size() + subNames.size() <= RegistryNode::kMaxDepth;
}

// The path of an existing key in the case it was created with.
std::optional<QString> StoredPath(const RegistryNode& root, const QStringList& names)
{
    QStringList stored;
    const RegistryNode* node = &root;
    for (const QString& name : names) {
        node = node->Child(name);
        if (!node)
            return std::nullopt;
        stored.append(node->Name());
    }
    return stored.join(u'\\');
}

} // namespace

QString ApplicationKeyPath(QStringView program)
{
    return QStringLiteral("Software\\Qorvane\\") + program.toString();
}

struct RegistryStore::Impl
{
    using Change = std::function<RegistryStatus(RegistryNode& tree, bool& changed)>;

    QString folder;
    std::mutex mutex;
    RootState roots[3];
    std::vector<KeptFile> kept;
    QStringList writeFailures;

    QString Folder() const { return folder.isEmpty() ? DefaultFolder() : folder; }

    // Empty when there is no folder: nothing is read, and nothing written.
    QString FilePath(RegistryRoot root) const
    {
        const QString where = Folder();
        return where.isEmpty() ? QString() : where + u'/' + QLatin1String(FileNameOf(root));
    }

    // The root's tree, read again when its file changed since the last look.
    RootState& Current(RegistryRoot root)
    {
        RootState& state = roots[IndexOf(root)];
        const QString path = FilePath(root);
        struct stat status
        {};
        const bool exists = ::stat(QFile::encodeName(path).constData(), &status) == 0;
        const int error = errno;
        if (state.loaded && state.path == path) {
            if (exists && state.present && SameFile(status, state.status))
                return state;
            if (!exists && !state.present && (error == ENOENT || error == ENOTDIR))
                return state;
        }
        LoadRoot(state, path);
        return state;
    }

    // Kept for TakeWriteFailures; the same cause once.
    RegistryStatus NotWritten(const QString& why)
    {
        if (!writeFailures.contains(why))
            writeFailures.append(why);
        return RegistryStatus::IoError;
    }

    RegistryStatus WriteFailed(const QString& why)
    {
        Warn(why);
        return NotWritten(why);
    }

    RegistryStatus Modify(RegistryRoot root, const Change& change)
    {
        RootState& state = roots[IndexOf(root)];
        const QString path = FilePath(root);
        const QString folderPath = Folder();
        if (folderPath.isEmpty())
            return WriteFailed(
                QStringLiteral("the settings cannot be stored: %1").arg(WhyNoUserFolder(UserFolderKind::Config)));
        if (!QDir().mkpath(folderPath))
            return WriteFailed(QStringLiteral("cannot create the folder %1").arg(folderPath));

        std::optional<FileLock> lock;
        try {
            lock = FileLock::OnLockFile(path + QStringLiteral(".lock"), FileLock::Mode::Exclusive);
        } catch (const CFileException& error) {
            return WriteFailed(
                QStringLiteral("cannot lock %1: %2").arg(path, OsError(static_cast<int>(error.m_lOsError))));
        }

        // Always from the disk: another process may have written since our
        // last read, and its values must survive this write.
        RootState fresh;
        LoadRoot(fresh, path);
        // The read said why already.
        if (!fresh.readable)
            return NotWritten(QStringLiteral("cannot write %1: it could not be read").arg(path));

        bool changed = false;
        const RegistryStatus status = change(fresh.tree, changed);
        if (status != RegistryStatus::Ok || !changed) {
            state = std::move(fresh);
            return status;
        }

        // What could not be read is not written back, so the file as it
        // was goes aside first.
        DamagedFileKeeper damaged;
        if (!fresh.droppedLines.empty())
            damaged.ReadFailed();
        const QString keptAs = damaged.KeepBeforeWrite(path);

        QString failure;
        UniqueFd written = ReplaceFile(path, FormatRegistryText(fresh.tree), failure);
        if (!written.IsOpen()) {
            // Nothing new stands in its place: the old file goes back.
            damaged.WriteFailed();
            // The tree holds the change that did not reach the disk.
            state = RootState();
            return WriteFailed(failure);
        }
        if (!keptAs.isEmpty())
            kept.push_back({path, keptAs, std::move(fresh.droppedLines)});
        fresh.droppedLines.clear();
        if (::fstat(written.Get(), &fresh.status) == 0) {
            fresh.fd = std::move(written);
            fresh.present = true;
            state = std::move(fresh);
        } else {
            state = RootState();
        }
        return RegistryStatus::Ok;
    }
};

RegistryStore::RegistryStore() : d(std::make_unique<Impl>()) {}

template <class Change>
auto RegistryStore::Changing(Change change)
{
    auto result = [&] {
        std::lock_guard guard(d->mutex);
        return change();
    }();
    // Told with no lock held: the box runs an event loop, and what it
    // runs may read the settings.
    std::vector<KeptFile> kept;
    {
        std::lock_guard guard(d->mutex);
        kept.swap(d->kept);
    }
    for (const KeptFile& file : kept)
        TellKept(file);
    return result;
}

RegistryStore::RegistryStore(QString folder) : d(std::make_unique<Impl>())
{
    d->folder = std::move(folder);
}

RegistryStore::~RegistryStore() = default;

RegistryStore& RegistryStore::Instance()
{
    static RegistryStore store;
    return store;
}

QString RegistryStore::DefaultFolder()
{
    const QByteArray own = qgetenv("KWVD_REGISTRY_DIR");
    if (!own.isEmpty())
        return QFile::decodeName(own);
    const std::optional<QString> config = UserFolder(UserFolderKind::Config);
    return config ? *config + QStringLiteral("/kwvd/registry") : QString();
}

QStringList RegistryStore::TakeWriteFailures()
{
    std::lock_guard guard(d->mutex);
    QStringList failures;
    failures.swap(d->writeFailures);
    return failures;
}

QString RegistryStore::Folder() const
{
    return d->Folder();
}

QString RegistryStore::FilePath(RegistryRoot root) const
{
    return d->FilePath(root);
}

std::optional<RegistryKey> RegistryStore::CreateKey(const RegistryKey& parent, QStringView subKey)
{
    QStringList parentNames;
    QStringList subNames;
    if (!ResolvePath(parent, subKey, parentNames, subNames))
        return std::nullopt;
    const QStringList names = parentNames + subNames;

    return Changing([&]() -> std::optional<RegistryKey> {
        const RootState& state = d->Current(parent.Root());
        if (state.readable) {
            if (const auto stored = StoredPath(state.tree, names))
                return RegistryKey(parent.Root(), *stored);
        }

        std::optional<QString> stored;
        const RegistryStatus status = d->Modify(parent.Root(), [&](RegistryNode& tree, bool& changed) {
            RegistryNode* parentNode = tree.Find(parentNames);
            if (!parentNode)
                return RegistryStatus::NotFound;
            int created = 0;
            parentNode->FindOrCreate(subNames, &created);
            changed = created > 0;
            stored = StoredPath(tree, names);
            return RegistryStatus::Ok;
        });
        if (status != RegistryStatus::Ok || !stored)
            return std::nullopt;
        return RegistryKey(parent.Root(), *stored);
    });
}

std::optional<RegistryKey> RegistryStore::OpenKey(const RegistryKey& parent, QStringView subKey)
{
    QStringList parentNames;
    QStringList subNames;
    if (!ResolvePath(parent, subKey, parentNames, subNames))
        return std::nullopt;
    const QStringList names = parentNames + subNames;

    std::lock_guard guard(d->mutex);
    const RootState& state = d->Current(parent.Root());
    if (const auto stored = StoredPath(state.tree, names))
        return RegistryKey(parent.Root(), *stored);
    return std::nullopt;
}

bool RegistryStore::KeyExists(const RegistryKey& parent, QStringView subKey)
{
    return OpenKey(parent, subKey).has_value();
}

RegistryStatus RegistryStore::DeleteKey(const RegistryKey& parent, QStringView subKey)
{
    QStringList parentNames;
    QStringList subNames;
    if (!ResolvePath(parent, subKey, parentNames, subNames) || subNames.isEmpty())
        return RegistryStatus::InvalidName;
    const QString last = subNames.takeLast();
    const QStringList holderNames = parentNames + subNames;

    return Changing([&] {
        return d->Modify(parent.Root(), [&](RegistryNode& tree, bool& changed) {
            RegistryNode* holder = tree.Find(holderNames);
            if (!holder || !holder->RemoveChild(last))
                return RegistryStatus::NotFound;
            changed = true;
            return RegistryStatus::Ok;
        });
    });
}

std::optional<RegistryValue> RegistryStore::ReadValue(const RegistryKey& key, QStringView name)
{
    QStringList names;
    if (!RegistryNode::SplitPath(key.Path(), names))
        return std::nullopt;

    std::lock_guard guard(d->mutex);
    RootState& state = d->Current(key.Root());
    const RegistryNode* node = state.tree.Find(names);
    if (!node)
        return std::nullopt;
    const RegistryValue* value = node->Value(name);
    if (!value)
        return std::nullopt;
    return *value;
}

namespace {

// A value of the wanted type, converted; empty when missing or of another type.
template <class Convert>
auto ReadTyped(std::optional<RegistryValue> value, RegistryValueType type, Convert convert)
    -> std::optional<decltype(convert(*value))>
{
    if (!value || value->Type() != type)
        return std::nullopt;
    return convert(*value);
}

} // namespace

std::optional<std::uint32_t> RegistryStore::ReadNumber(const RegistryKey& key, QStringView name)
{
    return ReadTyped(ReadValue(key, name), RegistryValueType::Number,
                     [](const RegistryValue& v) { return v.ToNumber(); });
}

std::optional<QString> RegistryStore::ReadText(const RegistryKey& key, QStringView name)
{
    return ReadTyped(ReadValue(key, name), RegistryValueType::Text, [](const RegistryValue& v) { return v.ToText(); });
}

std::optional<std::string> RegistryStore::ReadTextUtf8(const RegistryKey& key, QStringView name)
{
    return ReadTyped(ReadValue(key, name), RegistryValueType::Text,
                     [](const RegistryValue& v) { return v.ToTextUtf8(); });
}

std::optional<QByteArray> RegistryStore::ReadBinary(const RegistryKey& key, QStringView name)
{
    return ReadTyped(ReadValue(key, name), RegistryValueType::Binary,
                     [](const RegistryValue& v) { return v.ToBinary(); });
}

RegistryStatus RegistryStore::WriteValue(const RegistryKey& key, QStringView name, const RegistryValue& value)
{
    QStringList names;
    if (!RegistryNode::SplitPath(key.Path(), names))
        return RegistryStatus::InvalidName;

    return Changing([&] {
        return d->Modify(key.Root(), [&](RegistryNode& tree, bool& changed) {
            RegistryNode* node = tree.Find(names);
            if (!node)
                return RegistryStatus::NotFound;
            changed = node->SetValue(name, value);
            return RegistryStatus::Ok;
        });
    });
}

RegistryStatus RegistryStore::WriteValues(const RegistryKey& key, std::span<const ValueWrite> values)
{
    QStringList names;
    if (!RegistryNode::SplitPath(key.Path(), names))
        return RegistryStatus::InvalidName;
    std::vector<QStringList> subNames(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (!RegistryNode::SplitPath(values[i].subKey, subNames[i])
            || names.size() + subNames[i].size() > RegistryNode::kMaxDepth)
            return RegistryStatus::InvalidName;
    }

    return Changing([&] {
        return d->Modify(key.Root(), [&](RegistryNode& tree, bool& changed) {
            RegistryNode* node = tree.Find(names);
            if (!node)
                return RegistryStatus::NotFound;
            for (size_t i = 0; i < values.size(); ++i) {
                int created = 0;
                RegistryNode& holder = node->FindOrCreate(subNames[i], &created);
                const bool written = values[i].value ? holder.SetValue(values[i].name, *values[i].value)
                                                     : holder.RemoveValue(values[i].name);
                changed = written || created > 0 || changed;
            }
            return RegistryStatus::Ok;
        });
    });
}

RegistryStatus RegistryStore::WriteValueIfUnset(const RegistryKey& key, QStringView name, const RegistryValue& value,
                                                bool* written)
{
    if (written != nullptr)
        *written = false;
    QStringList names;
    if (!RegistryNode::SplitPath(key.Path(), names))
        return RegistryStatus::InvalidName;

    bool set = false;
    const RegistryStatus status = Changing([&] {
        return d->Modify(key.Root(), [&](RegistryNode& tree, bool& changed) {
            RegistryNode* node = tree.Find(names);
            if (!node)
                return RegistryStatus::NotFound;
            const RegistryValue* old = node->Value(name);
            if (old != nullptr && !(old->Type() == RegistryValueType::Text && old->ToText().isEmpty()))
                return RegistryStatus::Ok;
            changed = node->SetValue(name, value);
            set = true;
            return RegistryStatus::Ok;
        });
    });
    if (written != nullptr)
        *written = set && status == RegistryStatus::Ok;
    return status;
}

RegistryStatus RegistryStore::DeleteValue(const RegistryKey& key, QStringView name)
{
    QStringList names;
    if (!RegistryNode::SplitPath(key.Path(), names))
        return RegistryStatus::InvalidName;

    return Changing([&] {
        return d->Modify(key.Root(), [&](RegistryNode& tree, bool& changed) {
            RegistryNode* node = tree.Find(names);
            if (!node || !node->RemoveValue(name))
                return RegistryStatus::NotFound;
            changed = true;
            return RegistryStatus::Ok;
        });
    });
}

std::vector<QString> RegistryStore::EnumSubKeys(const RegistryKey& key)
{
    std::vector<QString> result;
    QStringList names;
    if (!RegistryNode::SplitPath(key.Path(), names))
        return result;

    std::lock_guard guard(d->mutex);
    RootState& state = d->Current(key.Root());
    if (const RegistryNode* node = state.tree.Find(names)) {
        for (const auto& child : node->Children())
            result.push_back(child->Name());
    }
    return result;
}

std::vector<std::pair<QString, RegistryValue>> RegistryStore::EnumValues(const RegistryKey& key)
{
    QStringList names;
    if (!RegistryNode::SplitPath(key.Path(), names))
        return {};

    std::lock_guard guard(d->mutex);
    RootState& state = d->Current(key.Root());
    if (const RegistryNode* node = state.tree.Find(names))
        return node->Values();
    return {};
}

} // namespace kwvd
