#pragma once
// A number field of fixed width. Its value is an integer held as a double,
// and an empty mark tells a field that has no value yet (TRUE from
// construction until a value is set or read); the stored forms write the
// value whatever the mark says. In the WVD file it is a WORD width followed
// by the value as an 8-byte double; in the JVX file its decimal digits,
// zero-filled on the left to the width.

#include "designer/document/jvx/RawLine.h"
#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <iterator>

class CJVXArchive;

class CFixedLenNum : public CObject
{
    KWVD_DECLARE_SERIAL(CFixedLenNum)

public:
    explicit CFixedLenNum(int width = 0);

    int GetWidth() const { return m_nWidth; }
    void SetWidth(int width) { m_nWidth = width; }

    double GetValue() const { return m_dValue; }
    // Clears the empty mark. Inline: every record sets a dozen.
    void SetValue(int value)
    {
        m_dValue = value;
        m_bEmpty = FALSE;
    }

    BOOL IsEmpty() const { return m_bEmpty; }
    void SetEmpty(BOOL empty) { m_bEmpty = empty ? TRUE : FALSE; }

    // The value truncated and held within the type's range; a value that is
    // not a number gives 0. GetShort keeps to -32767..32767.
    short GetShort() const;
    BYTE GetByte() const;
    WORD GetUShort() const;
    DWORD GetUInt() const;
    // TRUE when the value lies within -32767..32767 and, truncated, is the
    // number.
    BOOL IsEqual(int number) const;

    void Serialize(CArchive& ar) override;

    // Writes or reads the field by the archive's mode. A negative value is
    // written sign first ("-05" in width 3); a field that reads short raises
    // CArchiveException endOfFile.
    void ExchangeJVX(CJVXArchive& ar);

    // Puts the field into a raw line's room (CJVXArchive::RawLineRoom),
    // written as ExchangeJVX writes it at width, the width the room was
    // made for. Returns the field's end.
    [[gnu::always_inline]] unsigned char* PutRawJVX(unsigned char* at, int width) const
    {
        std::uint32_t whole = 0;
        if (IsPlainDigits(m_dValue, width, whole) && static_cast<size_t>(width) <= jvxraw::kDigitsWidth)
            return jvxraw::PutDigits(at, whole, width);
        return PutRawAnyNumber(at, width);
    }

private:
    // Nearly every field holds a small whole number that fits its width:
    // its digits go straight into the line. False for any other.
    static bool IsPlainDigits(double value, int width, std::uint32_t& whole)
    {
        static constexpr std::uint64_t kTens[] = {1,       10,       100,       1000,       10000,      100000,
                                                  1000000, 10000000, 100000000, 1000000000, 10000000000};
        if (!(value >= 0.0 && value < 4294967296.0 && width > 0 && width < static_cast<int>(std::size(kTens))))
            return false;
        whole = static_cast<std::uint32_t>(value);
        return static_cast<double>(whole) == value && whole < kTens[width];
    }
    unsigned char* PutRawAnyNumber(unsigned char* at, int width) const;
    void WriteJVXValue(CJVXArchive& ar, int width) const;

    int m_nWidth = 0;
    double m_dValue = 0.0;
    BOOL m_bEmpty = TRUE;
};
