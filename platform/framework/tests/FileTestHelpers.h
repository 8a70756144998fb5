#pragma once
// What the file layer's tests share: the cause a file action throws, and a
// file's bytes read or written around the code under test.

#include "platform/framework/Exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

// The cause of the file exception the action throws; none when it throws none.
inline CFileException::Cause fileCause(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CFileException& e) {
        return e.m_cause;
    }
    return CFileException::none;
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
