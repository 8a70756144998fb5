#pragma once
// The other end of the client's instance socket, as the tests play it: a
// raw local socket that connects, sends its bytes in the pieces a row
// chooses and reads what the instance answers. The instance runs in the
// test's own thread, so every wait here turns the event loop.

#include "platform/framework/UniqueFd.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Processes events until done() or the bound passes; true when done.
template <typename Done>
bool ProcessEventsUntil(Done done, int boundMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The address of a socket file; empty (family unset) when the path does not fit.
inline sockaddr_un LocalAddress(const QString& path)
{
    sockaddr_un address{};
    const QByteArray encoded = QFile::encodeName(path);
    if (std::size_t(encoded.size()) < sizeof(address.sun_path)) {
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, encoded.constData(), std::size_t(encoded.size()));
    }
    return address;
}

// A socket file nobody listens on any more, as a killed run leaves it.
inline bool LeaveDeadSocketFile(const QString& path)
{
    const sockaddr_un address = LocalAddress(path);
    const kwvd::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return fd.IsOpen() && address.sun_family == AF_UNIX
           && ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

class InstancePeer
{
public:
    explicit InstancePeer(const QString& socketPath)
    {
        const sockaddr_un address = LocalAddress(socketPath);
        m_fd.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!m_fd.IsOpen() || address.sun_family != AF_UNIX
            || ::connect(m_fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
            || ::fcntl(m_fd.Get(), F_SETFL, O_NONBLOCK) != 0)
            Close();
    }

    bool Connected() const { return m_fd.IsOpen(); }

    // Sends the bytes and turns the event loop until the instance has taken
    // them all in or closed its end: each piece reaches it as a read of its own.
    void Send(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        ProcessEventsUntil([&] {
            while (sent < bytes.size()) {
                const ssize_t n =
                    ::send(m_fd.Get(), bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    return n < 0 && errno != EAGAIN && errno != EINTR; // dropped: nothing more goes
                sent += n;
            }
            int unread = 0;
            return ::ioctl(m_fd.Get(), SIOCOUTQ, &unread) != 0 || unread == 0;
        });
    }

    // Turns the event loop until the instance closes its end; what it answered.
    QByteArray ReadToEnd(int boundMs = 20000)
    {
        QByteArray answer;
        m_ended = ProcessEventsUntil(
            [&] {
                char bytes[256];
                const ssize_t n = ::recv(m_fd.Get(), bytes, sizeof(bytes), 0);
                if (n > 0)
                    answer.append(bytes, n);
                return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
            },
            boundMs);
        return answer;
    }
    // Whether the last ReadToEnd saw the instance close its end.
    bool Ended() const { return m_ended; }

    void Close() { m_fd.Reset(); }

private:
    kwvd::UniqueFd m_fd;
    bool m_ended = false;
};
