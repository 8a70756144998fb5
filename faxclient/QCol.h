#pragma once
// CQCol, one column of the queue list: which field of the queue record it
// shows, its heading and its width. The ordered list of columns belongs to
// the main frame and is kept in CLIENT.DAT (ClientData.h).

#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

#include <array>
#include <string>

class CQCol : public CObject
{
    KWVD_DECLARE_SERIAL(CQCol)

public:
    // Heading, alignment and width are always given.
    static constexpr LONG kMask = 7;
    static constexpr LONG kLeftAligned = 0;
    static constexpr LONG kRightAligned = 1;

    CQCol() = default;
    // The field's name as heading (string 24600 + field), right-aligned for
    // dates and times; width, reserved and position 0.
    explicit CQCol(int field);

    // Written as mask, format, width, title, title length, reserved, field,
    // position; a stored schema other than 1 is refused.
    void Serialize(CArchive& ar) override;

    std::string title; // 8-bit
    LONG titleLength = 0;
    LONG field = 0;
    LONG mask = kMask;
    LONG format = kLeftAligned;
    LONG width = 0; // pixels; 0 until measured
    LONG reserved = 0;
    LONG position = 0; // in the list control at the last rebuild
};

// The columns shown when the list has none, in this order: User, Status,
// Retry Date, Retry Time, Priority, From, Destination, Attention.
inline constexpr std::array<int, 8> kDefaultColumnFields = {4, 8, 16, 17, 11, 26, 23, 25};
