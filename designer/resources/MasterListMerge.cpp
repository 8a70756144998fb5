#include "designer/resources/MasterListMerge.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/FileLock.h"
#include "platform/framework/MemFile.h"

#include <QFileInfo>

#include <cstdlib>
#include <set>

namespace kwvd {

QByteArray StoredBytes(const CObject* object)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
    }
    const auto length = static_cast<qsizetype>(memory.GetLength());
    BYTE* block = memory.Detach();
    QByteArray bytes(reinterpret_cast<const char*>(block), length);
    std::free(block);
    return bytes;
}

void MasterListBaseline::Record(const CObList& list, const KeyOf& keyOf)
{
    Clear();
    for (const CObject* object : list)
        m_entries[keyOf(object)] = StoredBytes(object);
}

void MasterListBaseline::Clear()
{
    m_entries.clear();
    m_replaceWhole = false;
}

std::vector<const CObject*> MasterListBaseline::Merge(const CObList& memory, const CObList* disk,
                                                      const KeyOf& keyOf) const
{
    std::vector<const CObject*> result;
    if (m_replaceWhole || disk == nullptr) {
        result.assign(memory.begin(), memory.end());
        return result;
    }

    struct Ours
    {
        const CObject* object;
        bool changedHere;
    };
    std::map<QString, Ours> ours;
    std::vector<QString> ourOrder;
    for (const CObject* object : memory) {
        const QString key = keyOf(object);
        const auto read = m_entries.find(key);
        const bool changedHere = read == m_entries.end() || read->second != StoredBytes(object);
        if (ours.emplace(key, Ours{object, changedHere}).second)
            ourOrder.push_back(key);
    }

    std::set<QString> placed;
    for (const CObject* object : *disk) {
        const QString key = keyOf(object);
        if (!placed.insert(key).second)
            continue;
        const auto mine = ours.find(key);
        if (mine == ours.end()) {
            // Gone here after it was read: deleted here. Otherwise another
            // process added it.
            if (m_entries.find(key) == m_entries.end())
                result.push_back(object);
            continue;
        }
        result.push_back(mine->second.changedHere ? mine->second.object : object);
    }
    for (const QString& key : ourOrder) {
        if (placed.count(key) != 0)
            continue;
        const Ours& mine = ours.at(key);
        // Unchanged here and no longer in the file: another process deleted it.
        if (mine.changedHere)
            result.push_back(mine.object);
    }
    return result;
}

void WithMasterFileLock(const QString& path, const std::function<void()>& work)
{
    WithFolderLock(path, work);
}

namespace {

// The list in the file at path; null when there is none. Throws what the
// read meets.
OwnedObList ReadListFile(const QString& path, const std::function<void(CArchive&, CObList&)>& read)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    OwnedObList list(new CObList);
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load);
    read(ar, *list);
    ar.Close();
    return list;
}

} // namespace

OwnedObList ReadListFileForMerge(const QString& path, const std::function<void(CArchive&, CObList&)>& read)
{
    try {
        return ReadListFile(path, read);
    } catch (const CException&) {
        return nullptr;
    }
}

MasterFileRead ReadMasterFile(const QString& path, DamagedFileKeeper& damaged,
                              const std::function<void(CArchive&)>& read)
{
    MasterFileRead outcome;
    try {
        const FileLock lock = FileLock::OnFolderOf(path, FileLock::Mode::Shared);
        CFile file;
        CFileException openError;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &openError)) {
            // A first start has no file yet.
            if (damaged.OpenFailed(openError, path) || QFileInfo::exists(path))
                outcome.failed = std::make_exception_ptr(openError);
            else
                outcome.missing = true;
            return outcome;
        }
        try {
            CArchive ar(&file, CArchive::load, 4096);
            read(ar);
            ar.Close();
        } catch (const CException&) {
            damaged.ReadFailed();
            outcome.failed = std::current_exception();
        }
    } catch (const CFileException&) {
        // The folder's lock: a missing folder holds no file yet; one not had
        // in time is told.
        if (QFileInfo::exists(path))
            outcome.failed = std::current_exception();
        else
            outcome.missing = true;
    }
    return outcome;
}

QString SaveMasterFile(const QString& path, DamagedFileKeeper& damaged,
                       const std::function<void(CArchive&, CObList&)>& read,
                       const std::function<void(const CObList* disk)>& write)
{
    const FileLock lock = FileLock::OnFolderOf(path, FileLock::Mode::Exclusive);
    OwnedObList disk;
    try {
        disk = ReadListFile(path, read);
        // Sound as it is now, whatever the load met: merged into, not kept.
        damaged.ReadStarting();
    } catch (const CException&) {
        // Not the file any saver writes: what it holds must not be lost.
        damaged.ReadFailed();
    }
    return damaged.WriteKeeping(path, [&] { write(disk.get()); });
}

void DeleteListObjects(CObList& list)
{
    for (CObject* object : list)
        delete object;
    list.RemoveAll();
}

void ListObjectsDeleter::operator()(CObList* list) const
{
    if (list == nullptr)
        return;
    DeleteListObjects(*list);
    delete list;
}

} // namespace kwvd
