#include "faxclient/QueueRecord.h"

#include "platform/ui/StringTable.h"

#include <array>

namespace QueueRecord {

namespace {

struct Field
{
    int width;
    FieldType type;
    const char* name;
};

constexpr FieldType t = FieldType::Text;
constexpr FieldType d = FieldType::Date;
constexpr FieldType h = FieldType::Time;
constexpr FieldType n = FieldType::Number;

// Width before 3.10; dates are one byte wider from 3.10 on.
constexpr std::array<Field, kFieldCount> kFields = {{
    {1, t, "Id"},                    // 0
    {1, t, "Type"},                  // 1
    {1, t, "Service"},               // 2
    {10, t, "Job"},                  // 3
    {10, t, "User"},                 // 4
    {1, t, "Authority"},             // 5
    {3, n, "Group"},                 // 6
    {6, t, "Ref"},                   // 7
    {1, t, "Status"},                // 8
    {1, t, "Cancel Code"},           // 9
    {1, t, "Print/Dup flag"},        // 10
    {1, t, "Priority"},              // 11
    {4, d, "Queued Date"},           // 12
    {4, h, "Queued Time"},           // 13
    {4, d, "Send Date"},             // 14
    {4, h, "Send Time"},             // 15
    {4, d, "Retry Date"},            // 16
    {4, h, "Retry Time"},            // 17
    {2, n, "Retry Count"},           // 18
    {4, d, "Not Sent Msg Date"},     // 19
    {4, h, "Not Send Msg Time"},     // 20
    {3, n, "Character Count"},       // 21
    {3, n, "Transmission Duration"}, // 22
    {20, t, "Destination"},          // 23
    {20, t, "Answer Back"},          // 24
    {30, t, "Attention"},            // 25
    {30, t, "From"},                 // 26
    {30, t, "Concerns"},             // 27
    {63, t, "Folder Name"},          // 28
    {12, t, "Document Name"},        // 29
    {1, t, "Document Type"},         // 30
    {10, t, "Logo Code"},            // 31
    {10, t, "Signature Code"},       // 32
    {10, t, "Log file Member"},      // 33
    {6, n, "Log Mbr Rec No"},        // 34
    {10, t, "Routing Name"},         // 35
    {3, n, "Refile Msg No"},         // 36
    {8, t, "User Id"},               // 37
    {8, t, "User Address"},          // 38
    {10, t, "Auth User Name"},       // 39
    {1, t, "Location"},              // 40
    {1, t, "Status"},                // 41
    {12, t, "Department"},           // 42
    {15, t, "MSG Ref No"},           // 43
    {20, t, "Answer back"},          // 44
    {50, t, "To"},                   // 45
    {2, t, "Company Code"},          // 46
    {8, t, "Default 47"},            // 47
    {1, t, "Default48"},             // 48
    {1, t, "Default49"},             // 49
}};

constexpr int SumOfWidths(int extraPerDate)
{
    int sum = 0;
    for (const Field& f : kFields)
        sum += f.width + (f.type == FieldType::Date ? extraPerDate : 0);
    return sum;
}
static_assert(SumOfWidths(0) == kShortRecordLength);
static_assert(SumOfWidths(1) == kLongRecordLength);

bool Valid(int field)
{
    return field >= 0 && field < kFieldCount;
}

} // namespace

FieldType Type(int field)
{
    return Valid(field) ? kFields[static_cast<size_t>(field)].type : FieldType::Text;
}

int Width(int field, int version)
{
    if (!Valid(field))
        return 0;
    const Field& f = kFields[static_cast<size_t>(field)];
    return f.width + (f.type == FieldType::Date && version >= kCenturyVersion ? 1 : 0);
}

int Offset(int field, int version)
{
    if (!Valid(field))
        return 0;
    int offset = 0;
    for (int i = 0; i < field; ++i)
        offset += Width(i, version);
    return offset;
}

int RecordLength(int version)
{
    return version >= kCenturyVersion ? kLongRecordLength : kShortRecordLength;
}

void RegisterFieldNames()
{
    for (int i = 0; i < kFieldCount; ++i)
        StringTable::Add(kFieldNameBase + static_cast<unsigned>(i),
                         QString::fromLatin1(kFields[static_cast<size_t>(i)].name));
}

} // namespace QueueRecord
