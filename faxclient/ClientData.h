#pragma once
// The queue window's state that outlives a run, kept in CLIENT.DAT beside the
// queue cache: the user names offered in the user box, the sort field and
// direction of the queue list, and its columns (CQCol). The main frame owns
// one CClientData and reads and writes it through ClientDataFile.
//
// File layout (the framework archive, 8-bit strings): the user names as a
// count and strings, the sort field and direction as 32-bit ints, the
// columns as a count and CQCol objects.

#include "faxclient/QCol.h"
#include "platform/framework/DamagedFileKeeper.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class CArchive;

class CClientData
{
public:
    static constexpr LONG kDefaultSortField = 12;
    static constexpr LONG kLargestFirst = 1;

    std::vector<std::string> userNames;
    LONG sortField = kDefaultSortField;
    LONG sortDirection = kLargestFirst;
    std::vector<std::unique_ptr<CQCol>> columns;

    // Loading replaces the content only when the whole file was read.
    void Serialize(CArchive& ar);
    void Write(CArchive& ar) const;
    // Empty lists, sort field 12, largest first.
    void Reset();
};

// Registers CQCol, so CLIENT.DAT's columns are found by their class name.
void RegisterClientDataClasses();

// CLIENT.DAT in the data folder (its path ends with a separator).
QString ClientDataPath(const QString& dataFilePath);

// Reads and writes CLIENT.DAT for one frame. A file that cannot be read
// never stops the client: message 24690 once, the defaults, and the file is
// kept as "<name>.damaged" before the next write puts a new one in its place.
class ClientDataFile
{
public:
    // A missing file leaves data as it is (the defaults on a first start).
    void Load(const QString& path, CClientData& data);
    // Message 24690 when the file cannot be written; the old one stays.
    // False then.
    bool Store(const QString& path, const CClientData& data);

private:
    kwvd::DamagedFileKeeper m_damaged;
};
