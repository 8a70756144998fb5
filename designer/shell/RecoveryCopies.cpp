#include "designer/shell/RecoveryCopies.h"

#include "designer/shell/AppStrings.h"
#include "platform/framework/Document.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageFormat.h"

#include <QDir>
#include <QFileInfo>

namespace RecoveryCopies {

namespace {

using kwvd::RegistryStore;
using kwvd::RegistryValue;

QString ListPath()
{
    return kwvd::ApplicationKeyPath(u"KWVD Designer") + QStringLiteral("\\Recovery");
}

bool List(const QString& copy, const QString& document)
{
    RegistryStore& store = RegistryStore::Instance();
    const std::optional<kwvd::RegistryKey> key = store.CreateKey(HKEY_CURRENT_USER, ListPath());
    return key && store.WriteValue(*key, copy, RegistryValue::Text(document)) == kwvd::RegistryStatus::Ok;
}

// Writes the copy at the first free name for the document in folder.
QString WriteInto(CDocument& doc, const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString copy = CopyPathBeside(doc.GetPathName(), folder);
    return doc.StoreCopy(copy) ? copy : QString();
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
    if (!doc.GetPathName().isEmpty())
        copy = WriteInto(doc, QFileInfo(doc.GetPathName()).absolutePath());
    // A folder the user may not write into keeps the copy in ours.
    if (copy.isEmpty())
        copy = WriteInto(doc, DataFolder());
    if (copy.isEmpty())
        return false;
    List(copy, doc.GetPathName());
    doc.SetModifiedFlag(FALSE);
    return true;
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
}

QString OfferText(const Kept& kept)
{
    const QString copy = QDir::toNativeSeparators(kept.copy);
    if (kept.document.isEmpty())
        return FormatResMessage(AppString::RecoveryOfferUntitled, copy);
    return FormatResMessage(AppString::RecoveryOffer, QFileInfo(kept.document).fileName(), copy);
}

} // namespace RecoveryCopies
