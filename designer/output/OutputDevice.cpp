#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceStoring.h"

#include "designer/elements/FormOutputElement.h"
#include "designer/output/OutputDeviceTypeTable.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <initializer_list>

KWVD_IMPLEMENT_SERIAL(COutputDevice, CObject, VERSIONABLE_SCHEMA | kCurrentDeviceSchema)

COutputDevice::COutputDevice()
{
    SetDefaults();
    m_f.type = OutputDeviceType::Scs;
}

COutputDevice::COutputDevice(int type, const QString& name, const QString& description)
{
    SetDefaults();
    SetType(type);
    SetName(name);
    SetDescription(description);
}

COutputDevice::COutputDevice(const COutputDevice* other)
{
    m_f.parameters.clear();
    Copy(other);
}

COutputDevice::~COutputDevice() = default;

void COutputDevice::SetDefaults()
{
    const int type = m_f.type;
    m_f = Fields{};
    m_f.type = type;
}

COutputDevice* COutputDevice::Copy(const COutputDevice* other)
{
    if (other == nullptr || other == this)
        return this;
    m_users = other->m_users;
    const int type = m_f.type;
    m_f = other->m_f;
    // The type goes through its setter, so it may add the store's program.
    m_f.type = type;
    SetType(other->m_f.type);
    m_f.fontGroup.clear();
    m_f.printerResource.clear();
    SetFontGroup(other->m_f.fontGroup);
    SetPrinterResource(other->m_f.printerResource);
    return this;
}

COutputDevice* COutputDevice::CopyFrom(const COutputDevice* other)
{
    if (other != nullptr)
        Copy(other);
    return this;
}

void COutputDevice::GetDisplayName(QString& out) const
{
    if (!m_f.description.isEmpty()) {
        out = m_f.description;
        return;
    }
    out = m_f.name + QStringLiteral(" (") + OutputDeviceTypeTitle(m_f.type) + QStringLiteral(")");
}

void COutputDevice::GetTypeCode(int type, QString& code)
{
    if (const OutputDeviceTypeRow* row = FindOutputDeviceType(type))
        code = QString::fromUtf8(row->code);
}

void COutputDevice::GetTypeFromCode(const QString& code, int& type)
{
    type = -1;
    for (const OutputDeviceTypeRow* row = OutputDeviceTypeTable; row->type >= 0; ++row) {
        if (code == QLatin1StringView(row->code)) {
            type = row->type;
            return;
        }
    }
}

BOOL COutputDevice::Find(const QString&) const
{
    return FALSE;
}

BOOL COutputDevice::Replace(const QString&, const QString&)
{
    return FALSE;
}

// ---------------------------------------------------------------- parameters

void COutputDevice::GetParameter(int n, QString& out) const
{
    out.clear();
    if (n < 1 || n > kParameterCount)
        return;
    if (HasAddress(ParameterSettingId(n - 1))) {
        FormatAddressPlaceholder(ParameterSettingId(n - 1), out);
        return;
    }
    if (static_cast<size_t>(n) < m_f.parameters.size())
        out = m_f.parameters[static_cast<size_t>(n)];
}

BOOL COutputDevice::SetParameter(int n, const QString& value)
{
    // Position 0 is never used, and nothing below it exists.
    if (n < 1 || n > kParameterCount)
        return FALSE;
    const QString cut = value.left(ParameterWidth(n));
    QString current;
    GetParameter(n, current);
    if (cut == current)
        return FALSE;
    if (m_f.parameters.size() <= static_cast<size_t>(n))
        m_f.parameters.resize(static_cast<size_t>(n) + 1);
    if (SetAddressFromPlaceholder(ParameterSettingId(n - 1), cut))
        m_f.parameters[static_cast<size_t>(n)].clear();
    else
        m_f.parameters[static_cast<size_t>(n)] = cut;
    return TRUE;
}

void COutputDevice::GetDocStoreSelection(QString& store, QString& docType) const
{
    store.clear();
    docType.clear();
    QString selection;
    GetParameter(kParameterCount, selection);
    if (selection.isEmpty())
        return;
    const qsizetype first = selection.indexOf(u',');
    if (first < 0) {
        store = selection;
        return;
    }
    store = selection.left(first);
    const qsizetype second = selection.indexOf(u',', first + 1);
    docType = second < 0 ? selection.mid(first + 1) : selection.mid(first + 1, second - first - 1);
}

BOOL COutputDevice::SetDocStoreSelection(const QString& store, const QString& docType, int number)
{
    return SetParameter(kParameterCount, QStringLiteral("%1,%2,%3,KWVD").arg(store, docType, QString::number(number)));
}
