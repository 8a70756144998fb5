#include "faxclient/ui/SingleInstance.h"

#include <QLocalSocket>
#include <QRegularExpression>

#include <unistd.h>

namespace {

// A later start sends this line; the running one answers with kAnswer once
// it has come to the front.
constexpr char kRequest[] = "activate\n";
constexpr char kAnswer[] = "ok\n";

QString DisplayName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("none");
    // The name becomes a file name in the temporary folder.
    return display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
}

} // namespace

QString CSingleInstance::ServerName(const QString& windowClass)
{
    return QStringLiteral("%1-%2-%3").arg(windowClass).arg(::getuid()).arg(DisplayName());
}

CSingleInstance::CSingleInstance(QString serverName, QObject* parent) : QObject(parent), m_name(std::move(serverName))
{
    // Only this user may reach the instance.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
}

CSingleInstance::~CSingleInstance()
{
    m_server.close();
}

CSingleInstance::Claim CSingleInstance::ClaimInstance()
{
    // Two tries: a start racing with another may lose the name between
    // finding nobody and listening, and then finds the winner.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (AskRunningInstance())
            return Claim::Raised;
        // Nobody answers: the file, if any, is a dead run's.
        QLocalServer::removeServer(m_name);
        if (m_server.listen(m_name))
            return Claim::First;
        if (m_server.serverError() != QAbstractSocket::AddressInUseError)
            break;
    }
    return Claim::Failed;
}

bool CSingleInstance::AskRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return false;
    // The running instance may be busy in a host read; an instance that
    // accepted the connection is there all the same.
    while (socket.bytesAvailable() < qint64(sizeof(kAnswer) - 1)) {
        if (!socket.waitForReadyRead(kAnswerWaitMs))
            break;
    }
    socket.disconnectFromServer();
    return true;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(64);
            if (line == kRequest && m_activate)
                m_activate();
            socket->write(kAnswer);
            socket->flush();
        });
    }
}
