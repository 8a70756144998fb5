#pragma once
// A folder of the fuzz run's own for the files the directory reads, the
// input written into one of them, and a fresh prompt service for each input
// so that the recorded messages do not build up.

#include "platform/ui/ScriptedPromptService.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

inline const QString& FuzzFolder()
{
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

inline QString WriteFuzzInput(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzFolder() + u'/' + name;
    SetPrompts(std::make_shared<ScriptedPromptService>());
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".damaged"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}
