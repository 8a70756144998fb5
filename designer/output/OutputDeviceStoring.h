#pragma once
// How the device's setters store a value, and the schema it writes: shared
// by the device's own source files, not for its callers.

#include "platform/framework/Types.h"

#include <QPoint>
#include <QString>

#include <initializer_list>

namespace {

// The schema this build writes; a device stored under an older one lacks
// the fields that came later.
constexpr UINT kCurrentDeviceSchema = 20;

} // namespace

namespace {

// The host's default document-store program and its library keyword.
const QString kDocStoreExitProgram = QStringLiteral("STOREDOC");
const QString kDocStoreExitLibrary = QStringLiteral("*DOC");

constexpr int kParameterWideWidth = 132;
constexpr int kParameterNarrowWidth = 64;

inline BOOL StoreAsIs(QString& field, const QString& value)
{
    if (field == value)
        return FALSE;
    field = value;
    return TRUE;
}

inline BOOL StorePlain(QString& field, const QString& value, int width, bool upper)
{
    QString cut = value.left(width);
    if (upper)
        cut = cut.toUpper();
    return StoreAsIs(field, cut);
}

inline BOOL StoreListed(QString& field, const QString& value, std::initializer_list<const char*> accepted)
{
    for (const char* text : accepted) {
        if (value == QLatin1StringView(text))
            return StoreAsIs(field, value);
    }
    return FALSE;
}

inline BOOL StoreInt(int& field, int value, int minimum, int maximum)
{
    if (value == field || value < minimum || value > maximum)
        return FALSE;
    field = value;
    return TRUE;
}

inline BOOL StoreOffset(QPoint& field, QPoint value)
{
    if (value == field || value.x() < 0 || value.x() > 99999 || value.y() < 0 || value.y() > 99999)
        return FALSE;
    field = value;
    return TRUE;
}

inline bool TextsMatch(const QString& a, const QString& b)
{
    return a.isEmpty() || b.isEmpty() || a == b;
}

inline int ParameterWidth(int n)
{
    return n <= 10 ? kParameterWideWidth : kParameterNarrowWidth;
}

// Which value of an Address child's cells a position stands for.
enum PositionPart {
    Line,
    Column,
    Width
};

} // namespace
