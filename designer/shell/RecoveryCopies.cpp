#include "designer/shell/RecoveryCopies.h"

#include "designer/shell/AppStrings.h"
#include "platform/framework/Document.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/FileLock.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <sys/stat.h>
#include <syslog.h>

namespace RecoveryCopies {

namespace {

using kwvd::RegistryStore;
using kwvd::RegistryValue;

QString ListPath()
{
    return kwvd::ApplicationKeyPath(u"KWVD Designer") + QStringLiteral("\\Recovery");
}

// The lock file of a copy's claim.
QString ClaimFile(const QString& copy)
{
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(copy), QCryptographicHash::Sha1).toHex();
    return QDir(DataFolder()).filePath(QStringLiteral("claims/") + QString::fromLatin1(key) + QStringLiteral(".lock"));
}

bool IsListed(const QString& copy)
{
    RegistryStore& store = RegistryStore::Instance();
    const std::optional<kwvd::RegistryKey> key = store.OpenKey(HKEY_CURRENT_USER, ListPath());
    return key && store.ReadValue(*key, copy).has_value();
}

bool List(const QString& copy, const QString& document)
{
    RegistryStore& store = RegistryStore::Instance();
    const std::optional<kwvd::RegistryKey> key = store.CreateKey(HKEY_CURRENT_USER, ListPath());
    return key && store.WriteValue(*key, copy, RegistryValue::Text(document)) == kwvd::RegistryStatus::Ok;
}

QString NameOf(const CDocument& doc)
{
    return doc.GetPathName().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(doc.GetPathName()).fileName();
}

// For a program that ends: no box could be answered.
void Say(const QString& message)
{
    const QByteArray text = message.toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    // Where no log daemon listens the line goes nowhere; stderr still has it.
    ::syslog(LOG_USER | LOG_ERR, "%s", text.constData());
}

// The folders a copy of doc is tried in, in order.
QStringList FoldersFor(const CDocument& doc)
{
    QStringList folders;
    if (!doc.GetPathName().isEmpty())
        folders << QFileInfo(doc.GetPathName()).absolutePath();
    // A folder the user may not write into keeps the copy in ours.
    folders << DataFolder();
    return folders;
}

// Writes the copy at the first free name for the document in folder. The
// name is taken by creating the file, so that two programs ended at once with
// the same document each keep their own copy: a name only looked up could be
// picked by both, and the second copy renamed over the first.
QString WriteInto(CDocument& doc, const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    QString copy;
    for (;;) {
        copy = CopyPathBeside(doc.GetPathName(), folder);
        QFile taken(copy);
        if (taken.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // Taken by someone else since it was looked up: the next one.
        if (!QFileInfo::exists(copy))
            return {};
    }
    // The save keeps the rights of the file it replaces: the copy is no
    // easier to read than the document, and stays the user's to write.
    struct stat document
    {};
    if (!doc.GetPathName().isEmpty() && ::stat(QFile::encodeName(doc.GetPathName()).constData(), &document) == 0
        && S_ISREG(document.st_mode))
        ::chmod(QFile::encodeName(copy).constData(), (document.st_mode & 0777) | S_IRUSR | S_IWUSR);
    if (doc.StoreCopy(copy))
        return copy;
    QFile::remove(copy);
    return {};
}

} // namespace

QString CopyPathBeside(const QString& documentPath, const QString& folder)
{
    const QFileInfo document(documentPath);
    const QString base = documentPath.isEmpty() ? QStringLiteral("Untitled") : document.completeBaseName();
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = base + QStringLiteral(".recovered") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n))
                             + QStringLiteral(".wvd");
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path) && QFileInfo(path).absoluteFilePath() != document.absoluteFilePath())
            return path;
    }
}

QString DataFolder()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(home) + QStringLiteral("/Qorvane/KWVD Designer/Recovered");
}

bool Keep(CDocument& doc)
{
    if (!doc.IsModified())
        return true;
    QString copy;
    for (const QString& folder : FoldersFor(doc)) {
        copy = WriteInto(doc, folder);
        if (!copy.isEmpty())
            break;
    }
    if (copy.isEmpty()) {
        ReportNotKept(doc);
        return false;
    }
    // The copy is there whatever the list says: nothing asks about it again.
    doc.SetModifiedFlag(FALSE);
    if (!List(copy, doc.GetPathName())) {
        // No start would name it: said now, the only time anyone can be told.
        Say(FormatResMessage(AppString::RecoveryNotListed, NameOf(doc), QDir::toNativeSeparators(copy)));
        return false;
    }
    return true;
}

void ReportNotKept(const CDocument& doc)
{
    QStringList tried;
    for (const QString& folder : FoldersFor(doc))
        tried << u'"' + QDir::toNativeSeparators(folder) + u'"';
    Say(FormatResMessage(AppString::RecoveryNotKept, NameOf(doc), tried.join(QStringLiteral(" or "))));
}

std::vector<Kept> Listed()
{
    std::vector<Kept> kept;
    RegistryStore& store = RegistryStore::Instance();
    const std::optional<kwvd::RegistryKey> key = store.OpenKey(HKEY_CURRENT_USER, ListPath());
    if (!key)
        return kept;
    for (const auto& [copy, document] : store.EnumValues(*key)) {
        // A copy removed since is no longer offered.
        if (QFileInfo::exists(copy))
            kept.push_back({copy, document.ToText()});
        else
            Unlist(copy);
    }
    return kept;
}

void Unlist(const QString& copy)
{
    RegistryStore& store = RegistryStore::Instance();
    if (const std::optional<kwvd::RegistryKey> key = store.OpenKey(HKEY_CURRENT_USER, ListPath()))
        store.DeleteValue(*key, copy);
    // Off the list first: whoever takes the lock file's next one finds the
    // copy unlisted and leaves it.
    QFile::remove(ClaimFile(copy));
}

void Remove(const QString& copy)
{
    // Off the list first: a copy listed but gone is only dropped, a copy
    // kept but unlisted would never be named again.
    Unlist(copy);
    QFile::remove(copy);
}

QString OfferText(const Kept& kept)
{
    const QString copy = QDir::toNativeSeparators(kept.copy);
    if (kept.document.isEmpty())
        return FormatResMessage(AppString::RecoveryOfferUntitled, copy);
    return FormatResMessage(AppString::RecoveryOffer, QFileInfo(kept.document).fileName(), copy);
}

QString OthersWaitText(std::size_t others)
{
    if (others == 1)
        return LoadResString(AppString::RecoveryOtherWaits);
    return FormatResMessage(AppString::RecoveryOthersWait, QString::number(others));
}

std::optional<Claim> Claim::Take(const QString& copy)
{
    if (!QFileInfo::exists(copy))
        return std::nullopt;
    // The lock sits on a file of our own, not on the copy: reading the copy
    // takes a lock of its own on it.
    const QString lockFile = ClaimFile(copy);
    if (!QDir().mkpath(QFileInfo(lockFile).absolutePath()))
        return std::nullopt;
    kwvd::FileLock lock;
    try {
        lock = kwvd::FileLock::TryOnLockFile(lockFile, kwvd::FileLock::Mode::Exclusive);
    } catch (const CException&) {
        return std::nullopt;
    }
    if (!lock.IsHeld())
        return std::nullopt;
    // Another program may have answered its offer between our reading of the
    // list and the lock.
    if (!IsListed(copy) || !QFileInfo::exists(copy))
        return std::nullopt;
    return Claim(copy, std::move(lock));
}

OpenedCopy::OpenedCopy(CDesignerDoc& doc, Claim claim) : m_doc(&doc), m_claim(std::move(claim))
{
    m_doc->AddChangeListener(this);
}

OpenedCopy::~OpenedCopy()
{
    LetGo();
}

void OpenedCopy::LetGo()
{
    if (m_doc != nullptr)
        m_doc->RemoveChangeListener(this);
    m_doc = nullptr;
}

void OpenedCopy::EndedByRequest(bool kept)
{
    if (m_doc == nullptr)
        return;
    LetGo();
    if (kept)
        Remove(Copy());
}

void OpenedCopy::OnDocumentChanged(LPARAM hint, const void*, CObject*)
{
    // Another document took the window: this one was put away unsaved.
    if (m_doc != nullptr && hint == DocumentHint::NewOrOpenDone) {
        LetGo();
        Unlist(Copy());
    }
}

void OpenedCopy::OnDocumentClosing(CDesignerDoc*)
{
    if (m_doc == nullptr)
        return;
    LetGo();
    Unlist(Copy());
}

void OpenedCopy::OnSavedToItsFile(CDesignerDoc*)
{
    if (m_doc == nullptr)
        return;
    LetGo();
    Remove(Copy());
}

} // namespace RecoveryCopies
