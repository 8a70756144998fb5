#include "platform/framework/DamagedFileKeeper.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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

QString DamagedFileKeeper::KeptName(const QString& path, int number)
{
    if (number <= 1)
        return path + QStringLiteral(".damaged");
    return path + u'.' + QString::number(number) + QStringLiteral(".damaged");
}

QString DamagedFileKeeper::KeepAside(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    const QByteArray from = QFile::encodeName(path);
    // Every copy the user was told of stays: the next free number, taken
    // without replacing one another program kept at the same moment.
    for (int number = 1; number < kMostKeptCopies; ++number) {
        const QString kept = KeptName(path, number);
        const QByteArray to = QFile::encodeName(kept);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        // A file system without that rename: a link cannot replace either.
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return kept;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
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
