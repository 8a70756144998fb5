#include "platform/registry/settings/SettingsCommand.h"

#include "platform/registry/RegistryStore.h"

#include <optional>

namespace {

constexpr char kUsage[] = "usage: kwvd-settings set [--if-unset] ROOT KEY NAME (--text VALUE | --number N)\n"
                          "       kwvd-settings get ROOT KEY NAME\n"
                          "ROOT: user, machine or classes; KEY: a \\-separated path below it\n";

} // namespace

const char* SettingsUsage()
{
    return kUsage;
}

namespace {

SettingsCommandResult Usage()
{
    return {2, {}, kUsage};
}

SettingsCommandResult Failed(const QString& text)
{
    return {1, {}, ("kwvd-settings: " + text + u'\n').toStdString()};
}

std::optional<kwvd::RegistryRoot> RootNamed(const QString& name)
{
    if (name == u"user")
        return kwvd::RegistryRoot::CurrentUser;
    if (name == u"machine")
        return kwvd::RegistryRoot::LocalMachine;
    if (name == u"classes")
        return kwvd::RegistryRoot::ClassesRoot;
    return std::nullopt;
}

SettingsCommandResult Get(const QStringList& args)
{
    if (args.size() != 3)
        return Usage();
    const auto root = RootNamed(args[0]);
    if (!root)
        return Usage();
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const auto key = store.OpenKey(*root, args[1]);
    const auto value = key ? store.ReadValue(*key, args[2]) : std::nullopt;
    if (!value)
        return {1, {}, {}};
    switch (value->Type()) {
    case kwvd::RegistryValueType::Text:
        return {0, value->ToText().toStdString() + '\n', {}};
    case kwvd::RegistryValueType::Number:
        return {0, std::to_string(value->ToNumber()) + '\n', {}};
    default:
        return Failed(QStringLiteral("%1 is not a text or a number").arg(args[2]));
    }
}

SettingsCommandResult Set(QStringList args)
{
    const bool ifUnset = !args.isEmpty() && args.front() == u"--if-unset";
    if (ifUnset)
        args.removeFirst();
    if (args.size() != 5)
        return Usage();
    const auto root = RootNamed(args[0]);
    if (!root)
        return Usage();
    std::optional<kwvd::RegistryValue> value;
    if (args[3] == u"--text") {
        value = kwvd::RegistryValue::Text(args[4]);
    } else if (args[3] == u"--number") {
        bool ok = false;
        const uint number = args[4].toUInt(&ok);
        if (!ok)
            return Failed(QStringLiteral("%1 is not a number").arg(args[4]));
        value = kwvd::RegistryValue::Number(number);
    } else {
        return Usage();
    }
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const auto key = store.CreateKey(*root, args[1]);
    if (!key)
        return Failed(QStringLiteral("the key %1 cannot be made in %2").arg(args[1], store.Folder()));
    const kwvd::RegistryStatus status =
        ifUnset ? store.WriteValueIfUnset(*key, args[2], *value) : store.WriteValue(*key, args[2], *value);
    if (status != kwvd::RegistryStatus::Ok)
        return Failed(QStringLiteral("%1 could not be written in %2").arg(args[2], store.Folder()));
    return {};
}

} // namespace

SettingsCommandResult RunSettingsCommand(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return Usage();
    if (arguments.front() == u"get")
        return Get(arguments.mid(1));
    if (arguments.front() == u"set")
        return Set(arguments.mid(1));
    return Usage();
}
