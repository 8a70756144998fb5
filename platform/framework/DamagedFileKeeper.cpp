#include "platform/framework/DamagedFileKeeper.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace kwvd {

bool DamagedFileKeeper::OpenFailed(const CFileException& error, const QString& path)
{
    if (error.m_cause == CFileException::fileNotFound || !QFileInfo::exists(path))
        return false;
    // Held by another program: sound, and read again at the next try.
    if (error.m_cause == CFileException::sharingViolation || error.m_cause == CFileException::lockViolation)
        return false;
    m_readFailed = true;
    return true;
}

QString DamagedFileKeeper::KeepAside(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    const QString kept = path + QStringLiteral(".damaged");
    QFile::remove(kept);
    return QFile::rename(path, kept) ? kept : QString();
}

QString DamagedFileKeeper::KeepBeforeWrite(const QString& path, const Tell& tell)
{
    if (!m_readFailed)
        return {};
    const QString kept = KeepAside(path);
    if (kept.isEmpty())
        return {};
    m_keptFrom = path;
    m_keptAs = kept;
    if (tell && !m_userTold)
        tell(path, kept);
    return kept;
}

void DamagedFileKeeper::WriteFailed()
{
    if (m_keptAs.isEmpty())
        return;
    // A rename: whatever the failed write left in its place goes with it.
    ::rename(QFile::encodeName(m_keptAs).constData(), QFile::encodeName(m_keptFrom).constData());
    m_keptFrom.clear();
    m_keptAs.clear();
}

QString DamagedFileKeeper::WriteKeeping(const QString& path, const std::function<void()>& write)
{
    const bool userTold = m_userTold;
    const QString kept = KeepBeforeWrite(path);
    try {
        write();
    } catch (...) {
        WriteFailed();
        throw;
    }
    WriteSucceeded();
    return userTold ? QString() : kept;
}

} // namespace kwvd
