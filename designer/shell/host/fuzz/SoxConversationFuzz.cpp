// Fuzz target for the client's side of a whole upload: the input is every
// byte the transfer server sends on the control connection, after which it
// closes. The client connects, checks the member, sends a folder of two
// files (each data connection a local pair whose far end takes the bytes)
// and asks for the import. Whatever arrives, nothing may go to the server
// once the client has ended the conversation, and every failure has a text.
//   sox_conversation_fuzz -rss_limit_mb=2048 <work folder> seeds/sox_conversation_fuzz

#include "designer/shell/host/AS400SoxClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// More than this would not fit in the pair's buffer before the client reads.
constexpr std::size_t kMaxInput = 32 * 1024;

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

const QString& Folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        for (const auto& [name, size] : {std::pair{"A.JVX", 120}, std::pair{"B.MMR", 5000}}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(QByteArray(size, 'x'));
        }
        return true;
    }();
    Check(made, "the folder to send could not be made");
    static const QString path = dir.path();
    return path;
}

// What the client has written to the server so far.
std::size_t Drain(int peer)
{
    std::size_t total = 0;
    char buffer[4096];
    for (ssize_t got; (got = ::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        total += static_cast<std::size_t>(got);
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    CAS400SoxClient::SetDefaultTimeouts({200, 200, 200});
    int pair[2];
    Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0, "no socket pair");
    const int peer = pair[1];
    for (std::size_t done = 0; done < size;) {
        const ssize_t sent = ::send(peer, data + done, size - done, MSG_NOSIGNAL);
        Check(sent > 0, "the replies did not fit");
        done += static_cast<std::size_t>(sent);
    }
    ::shutdown(peer, SHUT_WR);

    std::vector<int> dataPeers;
    {
        CAS400SoxClient client;
        client.SetDataConnector([&dataPeers](int port) {
            Check(port >= 1 && port <= 65535, "a data connection to a port that is none");
            int ends[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
                return -1;
            dataPeers.push_back(ends[1]);
            return ends[0];
        });
        std::size_t written = 0;
        bool ended = false;
        // One step; nothing may be written once the conversation has ended.
        const auto step = [&](BOOL ok) {
            const std::size_t now = Drain(peer);
            if (ended)
                Check(now == 0, "a request went after the conversation had ended");
            written += now;
            Check(ok || !client.GetErrorText().isEmpty(), "a failure without a text");
            ended = ended || client.ConversationEnded();
            return ok;
        };
        BOOL exists = FALSE;
        int reply = 0;
        if (step(client.ConnectOver(pair[0], QStringLiteral("127.0.0.1")))) {
            step(client.CheckMember(QStringLiteral("KWVD"), QStringLiteral("INVOICE"), &exists));
            step(client.SendFiles(Folder(), QStringLiteral("/QDLS/KWVD/PCIN/")));
            Check(client.SentFiles().size() <= 2, "more files confirmed than were sent");
            step(client.RunRemoteProgram(QStringLiteral("KWVD"), QStringLiteral("INVOICE KWVD"),
                                         QStringLiteral("PCWVDCL"), &reply));
        }
        Check(written >= 5, "not even the handshake went");
    }
    for (int end : dataPeers)
        ::close(end);
    ::close(peer);
    return 0;
}
