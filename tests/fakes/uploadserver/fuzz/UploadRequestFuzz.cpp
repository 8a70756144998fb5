// Fuzz target for what the fake transfer server reads on a control
// connection: the input is a conversation, each request a record of a flag
// byte (bit 0: the server sends the port when a transfer is asked for), two
// bytes of length (big-endian) and that many bytes (cut to what remains).
// Each request is read and taken through the conversation; what it decides
// must keep the order of the protocol and stay inside the document library.
//   upload_request_fuzz -rss_limit_mb=2048 <work folder> seeds/upload_request_fuzz
// KWVD_FUZZ_WRITE_SEEDS=<folder> writes the seeds made from conversations of
// the client's own form.

#include "tests/fakes/uploadserver/UploadConversation.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kwvd::fakes;

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

struct Record
{
    bool portSent = true;
    QByteArray bytes;
};

QByteArray Encode(const std::vector<Record>& records)
{
    QByteArray input;
    for (const Record& record : records) {
        input += char(record.portSent ? 1 : 0);
        input += char((record.bytes.size() >> 8) & 0xff);
        input += char(record.bytes.size() & 0xff);
        input += record.bytes;
    }
    return input;
}

void WriteSeeds(const QString& folder)
{
    using kwvd::fuzz::WriteSeed;
    const QByteArray handshake = "0001 ";
    const QByteArray send = "0003 /QDLS/KWVD/PCIN/INVOICE.JVX";
    const QByteArray sent = "0004 ";
    const QByteArray end = "0005 ";
    WriteSeed(folder, QStringLiteral("whole-upload"),
              Encode({{true, handshake},
                      {true, "0007 KWVD      INVOICE"},
                      {true, send},
                      {true, sent},
                      {true, "0003 /QDLS/KWVD/PCIN/LOGO"},
                      {true, sent},
                      {true, "0006 KWVD      INVOICE KWVD"},
                      {true, end}}));
    WriteSeed(folder, QStringLiteral("before-handshake"), Encode({{true, "0007 KWVD      INVOICE"}, {true, send}}));
    WriteSeed(folder, QStringLiteral("completion-without-transfer"), Encode({{true, handshake}, {true, sent}}));
    WriteSeed(folder, QStringLiteral("port-not-sent"), Encode({{true, handshake}, {false, send}, {true, sent}}));
    WriteSeed(folder, QStringLiteral("transfer-abandoned"),
              Encode({{true, handshake}, {true, send}, {true, "0007 KWVD      INVOICE"}, {true, sent}}));
    WriteSeed(folder, QStringLiteral("paths-refused"),
              Encode({{true, handshake},
                      {true, "0003 /QDLS/KWVD/../../QSYS.LIB/X"},
                      {true, "0003 /HOME/USER/X.JVX"},
                      {true, "0003 /QDLS/X.JVX"},
                      {true, "0003 /QDLS/KWVD/PCIN/"},
                      {true, "0003 /QDLS/KWVD/PC\nIN/LONGNAME.JVXX"},
                      {true, "0003 \\QDLS\\KWVD\\PCIN\\X.JVX"}}));
    WriteSeed(folder, QStringLiteral("not-requests"),
              Encode({{true, "01 "}, {true, "0001"}, {true, "0001\r\n"}, {true, "ABCD "}, {true, "0009 "}}));
    WriteSeed(folder, QStringLiteral("too-long"), Encode({{true, handshake}, {true, "0007 " + QByteArray(4100, 'K')}}));
}

bool HasControl(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

void CheckStoredPath(const QString& path)
{
    Check(QdlsPathRefusal(path).isEmpty(), "a transfer began to a path that is refused");
    const QStringList parts = path.split(u'/');
    Check(parts.size() >= 4 && parts[0].isEmpty() && parts[1].compare(u"QDLS", Qt::CaseInsensitive) == 0,
          "a transfer began outside a folder of the document library");
    for (qsizetype i = 2; i < parts.size(); ++i) {
        Check(!parts[i].isEmpty() && parts[i] != u"." && parts[i] != u"..", "a transfer's path leaves its folder");
        for (const QChar c : parts[i])
            Check(c.unicode() > 0x20 && c != u'\\', "a transfer's path holds a blank, control or separator");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kwvd::fuzz::WriteSeedsIfAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UploadConversation conversation;
    bool handshaken = false;
    bool transferBegun = false;
    std::size_t at = 0;
    while (at + 3 <= size) {
        const bool portSent = (data[at] & 1) != 0;
        const std::size_t length =
            std::min<std::size_t>((std::size_t(data[at + 1]) << 8) | data[at + 2], size - at - 3);
        const QByteArray bytes(reinterpret_cast<const char*>(data + at + 3), qsizetype(length));
        at += 3 + length;

        const UploadRequest request = ParseUploadRequest(bytes);
        Check(request.raw == bytes, "a request does not keep its bytes");
        Check(request.code >= -1 && request.code <= 9999, "a request's code is not four digits' worth");
        const bool headed = bytes.size() >= 5 && bytes[4] == ' ' && std::isdigit(static_cast<unsigned char>(bytes[0]))
                            && std::isdigit(static_cast<unsigned char>(bytes[1]))
                            && std::isdigit(static_cast<unsigned char>(bytes[2]))
                            && std::isdigit(static_cast<unsigned char>(bytes[3]));
        Check(headed == (request.code >= 0), "a request was read with a code its header does not have");

        const bool wasBegun = transferBegun;
        transferBegun = false;
        const UploadDecision decision = conversation.Next(request);
        if (bytes.size() > kMaxUploadRequest || request.code < 0)
            Check(decision.step == UploadStep::Refuse, "a request that is none was taken");
        switch (decision.step) {
        case UploadStep::Refuse:
            Check(decision.reply.startsWith("1100 "), "a refusal is not a 1100 reply");
            Check(!HasControl(decision.reply),
                  "a refusal holds a control character (a line end puts the client out of step)");
            break;
        case UploadStep::Handshake:
            Check(!handshaken && request.code == 1, "a second handshake, or one from another code");
            handshaken = true;
            break;
        case UploadStep::End:
            Check(request.code == 5, "a conversation ended on another code");
            return 0;
        case UploadStep::BeginTransfer:
            Check(handshaken && request.code == 3, "a transfer began before the handshake or from another code");
            CheckStoredPath(decision.argument);
            if (portSent) {
                conversation.TransferBegun();
                transferBegun = true;
            }
            break;
        case UploadStep::EndTransfer:
            Check(wasBegun && request.code == 4, "a transfer completed that did not come just before");
            break;
        case UploadStep::CheckMember:
        case UploadStep::RunImport:
            Check(handshaken && (request.code == 6 || request.code == 7), "a host request before the handshake");
            Check(decision.library.size() <= 10, "a library name of more than ten characters");
            break;
        }
        Check(conversation.AwaitingCompletion() == transferBegun, "the conversation lost track of its transfer");
        Check(conversation.Open() == handshaken, "the conversation lost track of its handshake");
    }
    return 0;
}
