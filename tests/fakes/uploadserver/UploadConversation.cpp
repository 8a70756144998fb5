#include "tests/fakes/uploadserver/UploadConversation.h"

#include "platform/framework/Cp1252.h"

#include <QRegularExpression>
#include <QStringList>

#include <string_view>

namespace kwvd::fakes {

namespace {

// Control characters and the file systems' reserved ones are no name's.
bool IsLibraryNameCharacter(QChar c)
{
    return c.unicode() > 0x20 && c.unicode() != 0x7f && !QStringLiteral("\\/*?:\"<>|").contains(c);
}

// A document library name: up to 8 characters, optionally a dot and up to
// 3 more.
bool IsEightDotThree(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[^.]{1,8}(\\.[^.]{1,3})?$"));
    for (const QChar c : name) {
        if (!IsLibraryNameCharacter(c))
            return false;
    }
    return pattern.match(name).hasMatch();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

UploadRequest ParseUploadRequest(const QByteArray& bytes)
{
    UploadRequest request;
    request.raw = bytes;
    const bool wellFormed = bytes.size() >= 5 && IsDigit(bytes[0]) && IsDigit(bytes[1]) && IsDigit(bytes[2])
                            && IsDigit(bytes[3]) && bytes[4] == ' ';
    if (!wellFormed) {
        request.text = FromCp1252(std::string_view(bytes.constData(), size_t(bytes.size())));
        return request;
    }
    request.code = bytes.left(4).toInt();
    request.text = FromCp1252(std::string_view(bytes.constData() + 5, size_t(bytes.size() - 5)));
    return request;
}

QString QdlsPathRefusal(const QString& path)
{
    const QStringList parts = path.split(u'/');
    // "", "QDLS", a folder, ..., the file.
    if (parts.size() < 2 || !parts[0].isEmpty() || parts[1].compare(QStringLiteral("QDLS"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Path %1 is not in the document library /QDLS.").arg(path);
    if (parts.size() < 4)
        return QStringLiteral("Path %1 names no folder of the document library.").arg(path);
    if (parts.back().isEmpty())
        return QStringLiteral("Path %1 names no file.").arg(path);
    for (qsizetype i = 2; i < parts.size(); ++i) {
        if (!IsEightDotThree(parts[i]))
            return QStringLiteral("Name %1 not valid for the document library.").arg(parts[i]);
    }
    return {};
}

QByteArray RefusalReply(const QString& reason)
{
    QString line = reason;
    for (QChar& c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return QByteArrayLiteral("1100 ") + QByteArray::fromStdString(ToCp1252(line));
}

UploadDecision UploadConversation::Next(const UploadRequest& request)
{
    // A transfer whose port was never sent did not begin.
    if (m_state == State::TransferAsked)
        m_state = State::Open;
    const bool completing = m_state == State::AwaitingCompletion;
    if (completing && request.code != 4 && request.code != 5)
        m_state = State::Open;

    UploadDecision decision;
    const auto refuse = [&decision](const QString& reason) {
        decision.reply = RefusalReply(reason);
        return decision;
    };
    const QString code = QStringLiteral("%1").arg(request.code, 4, 10, QLatin1Char('0'));
    if (request.raw.size() > kMaxUploadRequest)
        return refuse(QStringLiteral("Request longer than %1 bytes.").arg(kMaxUploadRequest));
    if (request.code < 0)
        return refuse(QStringLiteral("Request not valid: it must begin with a four-digit code and a blank."));
    if (request.code == 5) {
        decision.step = UploadStep::End;
        return decision;
    }
    if (request.code != 1 && request.code != 3 && request.code != 4 && request.code != 6 && request.code != 7)
        return refuse(QStringLiteral("Unknown request %1.").arg(code));
    if (m_state == State::BeforeHandshake && request.code != 1)
        return refuse(QStringLiteral("Request %1 before the handshake 0001.").arg(code));
    if (completing && request.code != 4)
        return refuse(
            QStringLiteral("Request %1 came before the transfer was completed with 0004; the file is dropped.")
                .arg(code));

    switch (request.code) {
    case 1:
        if (m_state != State::BeforeHandshake)
            return refuse(QStringLiteral("The conversation has had its handshake already."));
        m_state = State::Open;
        decision.step = UploadStep::Handshake;
        return decision;
    case 3:
        if (const QString refusal = QdlsPathRefusal(request.text); !refusal.isEmpty())
            return refuse(refusal);
        m_state = State::TransferAsked;
        decision.step = UploadStep::BeginTransfer;
        decision.argument = request.text;
        return decision;
    case 4:
        if (!completing)
            return refuse(QStringLiteral("No file transfer to complete."));
        m_state = State::Open;
        decision.step = UploadStep::EndTransfer;
        return decision;
    default:
        decision.step = request.code == 6 ? UploadStep::RunImport : UploadStep::CheckMember;
        decision.library = request.text.left(10).trimmed();
        decision.argument = request.code == 6 ? request.text.mid(10) : request.text.mid(10).trimmed();
        return decision;
    }
}

void UploadConversation::TransferBegun()
{
    if (m_state == State::TransferAsked)
        m_state = State::AwaitingCompletion;
}

} // namespace kwvd::fakes
