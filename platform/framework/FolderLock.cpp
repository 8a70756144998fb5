#include "platform/framework/FolderLock.h"

#include "platform/framework/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kwvd {

void WithFolderLock(const QString& path, const std::function<void()>& work)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, path);
    struct Unlock
    {
        int fd;
        ~Unlock()
        {
            ::flock(fd, LOCK_UN);
            ::close(fd);
        }
    } unlock{fd};
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            AfxThrowFileException(CFileException::OsErrorToException(errno), errno, path);
    }
    work();
}

} // namespace kwvd
