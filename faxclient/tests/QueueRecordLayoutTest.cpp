// The queue record's layout against the offsets the host writes its fields
// at, before and from 3.10.

#include "faxclient/QueueRecord.h"

#include "platform/ui/StringTable.h"

#include <gtest/gtest.h>

namespace {

using QueueRecord::FieldType;

struct Row
{
    int field;
    int width;
    char type;
    int offsetBefore310;
    int offsetFrom310;
};

constexpr Row kRows[] = {
    {0, 1, 't', 0, 0},       {1, 1, 't', 1, 1},       {2, 1, 't', 2, 2},       {3, 10, 't', 3, 3},
    {4, 10, 't', 13, 13},    {5, 1, 't', 23, 23},     {6, 3, 'n', 24, 24},     {7, 6, 't', 27, 27},
    {8, 1, 't', 33, 33},     {9, 1, 't', 34, 34},     {10, 1, 't', 35, 35},    {11, 1, 't', 36, 36},
    {12, 4, 'd', 37, 37},    {13, 4, 'h', 41, 42},    {14, 4, 'd', 45, 46},    {15, 4, 'h', 49, 51},
    {16, 4, 'd', 53, 55},    {17, 4, 'h', 57, 60},    {18, 2, 'n', 61, 64},    {19, 4, 'd', 63, 66},
    {20, 4, 'h', 67, 71},    {21, 3, 'n', 71, 75},    {22, 3, 'n', 74, 78},    {23, 20, 't', 77, 81},
    {24, 20, 't', 97, 101},  {25, 30, 't', 117, 121}, {26, 30, 't', 147, 151}, {27, 30, 't', 177, 181},
    {28, 63, 't', 207, 211}, {29, 12, 't', 270, 274}, {30, 1, 't', 282, 286},  {31, 10, 't', 283, 287},
    {32, 10, 't', 293, 297}, {33, 10, 't', 303, 307}, {34, 6, 'n', 313, 317},  {35, 10, 't', 319, 323},
    {36, 3, 'n', 329, 333},  {37, 8, 't', 332, 336},  {38, 8, 't', 340, 344},  {39, 10, 't', 348, 352},
    {40, 1, 't', 358, 362},  {41, 1, 't', 359, 363},  {42, 12, 't', 360, 364}, {43, 15, 't', 372, 376},
    {44, 20, 't', 387, 391}, {45, 50, 't', 407, 411}, {46, 2, 't', 457, 461},  {47, 8, 't', 459, 463},
    {48, 1, 't', 467, 471},  {49, 1, 't', 468, 472},
};
static_assert(std::size(kRows) == QueueRecord::kFieldCount);

TEST(QueueRecordLayout, EveryFieldHasItsWidthTypeAndOffsetAtBothVersions)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(static_cast<char>(QueueRecord::Type(row.field)), row.type);
        EXPECT_EQ(QueueRecord::Width(row.field, 309), row.width);
        EXPECT_EQ(QueueRecord::Width(row.field, 310), row.width + (row.type == 'd' ? 1 : 0));
        EXPECT_EQ(QueueRecord::Offset(row.field, 309), row.offsetBefore310);
        EXPECT_EQ(QueueRecord::Offset(row.field, 0), row.offsetBefore310);
        EXPECT_EQ(QueueRecord::Offset(row.field, 310), row.offsetFrom310);
        EXPECT_EQ(QueueRecord::Offset(row.field, 400), row.offsetFrom310);
    }
    EXPECT_EQ(QueueRecord::RecordLength(309), 469);
    EXPECT_EQ(QueueRecord::RecordLength(0), 469);
    EXPECT_EQ(QueueRecord::RecordLength(310), 473);
}

TEST(QueueRecordLayout, FieldsOutsideTheRecordHaveNoBytes)
{
    for (int field : {-1, 50, 1000}) {
        EXPECT_EQ(QueueRecord::Width(field, 310), 0) << field;
        EXPECT_EQ(QueueRecord::Offset(field, 310), 0) << field;
    }
}

TEST(QueueRecordLayout, FieldNamesAreStrings24600On)
{
    QueueRecord::RegisterFieldNames();
    EXPECT_EQ(LoadResString(24600), QStringLiteral("Id"));
    EXPECT_EQ(LoadResString(24607), QStringLiteral("Ref"));
    EXPECT_EQ(LoadResString(24620), QStringLiteral("Not Send Msg Time"));
    EXPECT_EQ(LoadResString(24644), QStringLiteral("Answer back"));
    EXPECT_EQ(LoadResString(24649), QStringLiteral("Default49"));
}

} // namespace
