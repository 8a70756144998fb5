#pragma once
// The host side of the fax queue record: the fixed layout of 50 fields the
// host's fax program keeps per queue entry, EBCDIC text and packed decimal
// dates, times and numbers. The fake host program builds its records here,
// from the layout alone, so a test that reads them with the client checks
// two codings against each other.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <map>
#include <variant>

namespace kwvd::fakes {

enum class FaxFieldKind {
    Text,
    Date,
    Time,
    Number,
};

struct FaxFieldLayout
{
    const char* name;
    int width; // before version 3.10
    FaxFieldKind kind;
};

constexpr int kFaxFieldCount = 50;
const FaxFieldLayout& FaxField(int field);
// The field numbered by its name (as "Ref"; the first of two alike), or -1.
int FaxFieldByName(const QString& name);

// 469 below version 3.10 (310), 473 from it.
int FaxRecordLength(int version);
int FaxFieldWidth(int field, int version);
int FaxFieldOffset(int field, int version);

// Packed decimal of w bytes from its 2w-character text: a sign marker ("E"
// negative, else positive) and 2w - 1 digits. Empty when the text is not of
// that form.
QByteArray PackDecimal(const QByteArray& text);
QByteArray PackDate(const QDate& date, int version);
QByteArray PackTime(const QTime& time);
QByteArray PackNumber(qint64 value, int width);

using FaxFieldValue = std::variant<QString, QDate, QTime, qint64>;

// The record: every field blank (0x40) but those given; text through
// toHost (PC text to the host's code page), cut to the field's width.
QByteArray EncodeFaxRecord(const std::map<int, FaxFieldValue>& fields, int version,
                           const std::function<QByteArray(const QString&)>& toHost);

} // namespace kwvd::fakes
