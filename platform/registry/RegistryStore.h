#pragma once
// The settings store: three roots of keys with typed values, each root kept
// in one text file ("user.reg", "machine.reg", "classes.reg") in the registry
// folder. Several processes share the files: a write re-reads its file under
// an advisory lock, changes only what it was asked to and replaces the file
// atomically; a read picks up the file again whenever it has been replaced.
//
// Nothing here throws. Failures come back as a status or an empty result and
// are logged with the operating system's reason.

#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <QStringList>
#include <cstdint>
#include <memory>

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kwvd {

enum class RegistryStatus {
    Ok,
    NotFound,    // the key or value is not there
    InvalidName, // an empty, over-deep or unusable key name
    IoError,     // the file could not be read or replaced; it is as it was
};

// "Software\Qorvane\<program>", where each program keeps its settings.
QString ApplicationKeyPath(QStringView program);

class RegistryStore
{
public:
    // Finds its folder from the environment on every call (see DefaultFolder).
    RegistryStore();
    explicit RegistryStore(QString folder);
    ~RegistryStore();

    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The process's store, shared by every library loaded into it.
    static RegistryStore& Instance();

    // $KWVD_REGISTRY_DIR when set, else kwvd/registry in the user's config
    // folder (UserFolder); empty when the environment names none, and then
    // nothing is read and every write fails.
    static QString DefaultFolder();

    QString Folder() const;
    QString FilePath(RegistryRoot root) const;

    // Sub-key paths are "\"-separated and relative to the parent key; an
    // empty one is the parent itself. Key and value names match without
    // regard to ASCII case and keep the case they were created with.

    // Creates the missing keys of the path (the parent must exist).
    std::optional<RegistryKey> CreateKey(const RegistryKey& parent, QStringView subKey);
    std::optional<RegistryKey> OpenKey(const RegistryKey& parent, QStringView subKey);
    bool KeyExists(const RegistryKey& parent, QStringView subKey);
    // Deletes the key with all its values and subkeys.
    RegistryStatus DeleteKey(const RegistryKey& parent, QStringView subKey);

    // An empty value name is the key's default value.
    std::optional<RegistryValue> ReadValue(const RegistryKey& key, QStringView name);
    // Empty when the value is missing or of another type.
    std::optional<std::uint32_t> ReadNumber(const RegistryKey& key, QStringView name);
    std::optional<QString> ReadText(const RegistryKey& key, QStringView name);
    std::optional<std::string> ReadTextUtf8(const RegistryKey& key, QStringView name);
    std::optional<QByteArray> ReadBinary(const RegistryKey& key, QStringView name);

    // A new value goes after the key's other values; a value that exists
    // keeps its place and the case of its name, and takes the new type.
    RegistryStatus WriteValue(const RegistryKey& key, QStringView name, const RegistryValue& value);
    RegistryStatus DeleteValue(const RegistryKey& key, QStringView name);
    // One value of a batch: under the subkey (made when missing) of the key
    // the batch is written to; no value removes the one there is.
    struct ValueWrite
    {
        QString subKey;
        QString name;
        std::optional<RegistryValue> value;
    };
    // The values in one locked replace of the file (none when nothing
    // changes); nothing is written when one of them cannot be.
    RegistryStatus WriteValues(const RegistryKey& key, std::span<const ValueWrite> values);
    // Writes the value only when the key has none of that name, or an empty
    // text: the look and the write under one lock, so a value another
    // program sets meanwhile stays. *written says whether it was written.
    RegistryStatus WriteValueIfUnset(const RegistryKey& key, QStringView name, const RegistryValue& value,
                                     bool* written = nullptr);

    // In the order they were created; empty when the key does not exist.
    std::vector<QString> EnumSubKeys(const RegistryKey& key);
    std::vector<std::pair<QString, RegistryValue>> EnumValues(const RegistryKey& key);

    // Why each change since the last call did not reach the disk, one line
    // per file and cause ("cannot write <file>: <why>"); taken, the list is
    // empty again. A failed write returns IoError to its caller, who may not
    // be the one to tell the user: a program says these at its end.
    QStringList TakeWriteFailures();

private:
    // Runs change under the store's lock, then tells the user of any file
    // the change kept aside.
    template <class Change>
    auto Changing(Change change);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kwvd
