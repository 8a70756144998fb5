#pragma once
// What the termination tables share: the sample they start on and the
// bounds a start and an end get.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace termination_support {

inline const QString kSample = QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd");
inline const QString kLogo = QStringLiteral(KWVD_SOURCE_DIR "/samples/acmelogo.png");
// Bounds for a loaded machine, where a start or an end may take long; a
// program that goes on waits out the end's bound.
inline constexpr int kStartBoundMs = 60000;
inline constexpr int kEndBoundMs = 60000;

// The file's bytes as a digest; empty when it cannot be read.
inline QByteArray Digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace termination_support
