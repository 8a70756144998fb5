#pragma once
// What the fake transfer server makes of the requests of one control
// connection, without sockets or the emulated host: the request read from
// its bytes, the order a conversation must keep, and the checks of a path
// to store at. The server asks it what each request means and does the work
// (the store, the data connection, the host's runner) itself.
//
// A conversation begins with the handshake 0001 and ends with 0005 or the
// close. A transfer is 0003 (answered with the data port), the data, then
// 0004 as the very next request; any other request abandons it. Whatever is
// out of that order, or not a request at all, is refused with "1100" and
// the reason, and changes nothing.

#include <QByteArray>
#include <QString>

namespace kwvd::fakes {

struct UploadRequest
{
    int code = -1;  // -1: the bytes do not begin with four digits and a blank
    QString text;   // after the blank, Windows-1252
    QByteArray raw; // every byte that came
};

// The most a request may hold; a path or a program call is far shorter. The
// server keeps one byte more, so that a longer one is seen as too long.
inline constexpr qsizetype kMaxUploadRequest = 4096;

UploadRequest ParseUploadRequest(const QByteArray& bytes);

// Why a path may not be stored at ("" when it may): it must lie in a folder
// of the document library ("/QDLS/<folder>/.../<file>"), every component an
// 8.3 name of the library's characters.
QString QdlsPathRefusal(const QString& path);

// The refusal line for a reason: "1100 " and the reason, any control
// character in it (a line end would put the client out of step) made "?".
QByteArray RefusalReply(const QString& reason);

enum class UploadStep {
    Refuse,        // reply: the refusal line
    Handshake,     // reply "1002 2"
    CheckMember,   // library, argument = the member
    BeginTransfer, // argument = the path; the server calls TransferBegun once it sent the port
    EndTransfer,   // store the file the transfer received
    RunImport,     // library, argument = the parameters
    End,           // close the connection; a transfer under way is dropped
};

struct UploadDecision
{
    UploadStep step = UploadStep::Refuse;
    QByteArray reply; // Refuse
    QString library;
    QString argument;
};

class UploadConversation
{
public:
    UploadDecision Next(const UploadRequest& request);
    // The port of the transfer was sent: 0004 may follow.
    void TransferBegun();
    bool Open() const { return m_state != State::BeforeHandshake; }
    bool AwaitingCompletion() const { return m_state == State::AwaitingCompletion; }

private:
    enum class State {
        BeforeHandshake,
        Open,
        TransferAsked, // 0003 decided, its port not yet sent
        AwaitingCompletion,
    };
    State m_state = State::BeforeHandshake;
};

} // namespace kwvd::fakes
