#include "faxclient/ClientData.h"

#include "faxclient/ClientStrings.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <utility>

void CClientData::Write(CArchive& ar) const
{
    ar.WriteCount(static_cast<DWORD>(userNames.size()));
    for (const std::string& name : userNames)
        ar << name;
    ar << sortField << sortDirection;
    ar.WriteCount(static_cast<DWORD>(columns.size()));
    for (const auto& column : columns)
        ar << static_cast<const CObject*>(column.get());
}

void CClientData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Write(ar);
        return;
    }
    CClientData read;
    for (DWORD count = ar.ReadCount(); count > 0; --count) {
        std::string name;
        ar >> name;
        read.userNames.push_back(std::move(name));
    }
    ar >> read.sortField >> read.sortDirection;
    for (DWORD count = ar.ReadCount(); count > 0; --count) {
        std::unique_ptr<CQCol> column(ar.ReadObject<CQCol>());
        // A column read before may be named again by reference; the list
        // owns each column once, so such a file is not ours.
        if (!column)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        for (const auto& earlier : read.columns)
            if (earlier.get() == column.get()) {
                column.release();
                AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
            }
        read.columns.push_back(std::move(column));
    }
    *this = std::move(read);
}

void CClientData::Reset()
{
    *this = CClientData();
}

void RegisterClientDataClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQCol));
}

QString ClientDataPath(const QString& dataFilePath)
{
    return dataFilePath + LoadResString(IDS_CLIENT_DATA_FILE);
}

void ClientDataFile::Load(const QString& path, CClientData& data)
{
    m_damaged.ReadStarting();
    CFile file;
    CFileException openError;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        if (m_damaged.OpenFailed(openError, path)) {
            data.Reset();
            AfxMessageBox(IDS_DATA_FILE_ERROR, MB_OK | MB_ICONEXCLAMATION);
            m_damaged.ReadFailureShown();
        }
        return;
    }
    try {
        CArchive ar(&file, CArchive::load);
        data.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        data.Reset();
        m_damaged.ReadFailed();
        AfxMessageBox(IDS_DATA_FILE_ERROR, MB_OK | MB_ICONEXCLAMATION);
        m_damaged.ReadFailureShown();
    }
}

bool ClientDataFile::Store(const QString& path, const CClientData& data)
{
    // The user heard of the damage when it was read.
    m_damaged.KeepBeforeWrite(path, {});
    try {
        kwvd::SaveFileReplacing(path, [&](CFile& file) {
            CArchive ar(&file, CArchive::store);
            data.Write(ar);
            ar.Close();
        });
    } catch (const CException&) {
        AfxMessageBox(IDS_DATA_FILE_ERROR, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_damaged.WriteSucceeded();
    return true;
}
