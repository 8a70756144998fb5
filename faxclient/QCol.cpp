#include "faxclient/QCol.h"

#include "faxclient/QueueRecord.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/StringTable.h"

KWVD_IMPLEMENT_SERIAL(CQCol, CObject, VERSIONABLE_SCHEMA | 1)

CQCol::CQCol(int fieldNumber) : field(fieldNumber)
{
    title = kwvd::ToCp1252(LoadResString(QueueRecord::kFieldNameBase + static_cast<UINT>(fieldNumber)));
    titleLength = static_cast<LONG>(title.size());
    const QueueRecord::FieldType type = QueueRecord::Type(fieldNumber);
    format =
        type == QueueRecord::FieldType::Date || type == QueueRecord::FieldType::Time ? kRightAligned : kLeftAligned;
}

void CQCol::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << mask << format << width << title << titleLength << reserved << field << position;
        return;
    }
    if (ar.GetObjectSchema() != 1)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFilePath());
    ar >> mask >> format >> width >> title >> titleLength >> reserved >> field >> position;
}
