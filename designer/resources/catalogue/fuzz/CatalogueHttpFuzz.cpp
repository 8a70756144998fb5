// Fuzz target for the document-store catalogue over HTTP: each input is the
// whole answer a catalogue server sends (status line, headers, body, however
// broken), served from 127.0.0.1 to every request of one refresh, the store
// list and each store's details. The refresh must end within its limits and
// keep a list of stores it could read.
//   catalogue_http_fuzz -rss_limit_mb=2048 -malloc_limit_mb=512 <work folder> seeds/catalogue_http_fuzz

#include "designer/document/DesignerDoc.h"
#include "designer/document/XmlHttp.h"
#include "designer/resources/catalogue/DocStoreManager.h"
#include "tests/fuzz/DesignerFuzzEnvironment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

using namespace kwvd::fuzz;

namespace {

// One listening socket; each connection gets the current answer, then is
// closed. The request is read up to its blank line (or for a short while).
class AnswerServer
{
public:
    AnswerServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 16) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::fprintf(stderr, "no loopback server\n");
            std::abort();
        }
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    int Port() const { return m_port; }

    void SetAnswer(std::string answer)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = std::move(answer);
    }

private:
    void Serve()
    {
        for (;;) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[4096];
            pollfd wait{client, POLLIN, 0};
            while (request.find("\r\n\r\n") == std::string::npos && ::poll(&wait, 1, 200) > 0) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            std::string answer;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                answer = m_answer;
            }
            std::size_t sent = 0;
            while (sent < answer.size()) {
                const ssize_t put = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0)
                    break;
                sent += static_cast<std::size_t>(put);
            }
            ::shutdown(client, SHUT_WR);
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::string m_answer;
};

AnswerServer& Server()
{
    static AnswerServer server;
    return server;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DesignerFuzzEnvironment& environment = DesignerFuzzEnvironment::Get();
    environment.prefs.DorrelAddress = QStringLiteral("http://127.0.0.1:%1/").arg(Server().Port());
    // An answer that never ends is cut by the total limit: kept short here.
    HttpLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 1000;
    limits.maxBodyBytes = 1u << 20;
    SetHttpLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DesignerFuzzEnvironment::Get().Quiet();
    Server().SetAnswer(std::string(reinterpret_cast<const char*>(data), size));
    CDesignerDoc doc;
    if (!doc.OnNewDocument())
        return 0;
    CDocStoreManager manager(&doc);
    const auto start = std::chrono::steady_clock::now();
    manager.RefreshStores();
    // One list request and one details request a store, each within its limit.
    const auto limit = std::chrono::milliseconds(1500) * static_cast<long>(1 + manager.GetStores().size());
    if (std::chrono::steady_clock::now() - start > limit) {
        std::fprintf(stderr, "a refresh outlasted its limits\n");
        std::abort();
    }
    return 0;
}
