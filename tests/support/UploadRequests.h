#pragma once
// The request lines of one upload of member INVOICE of library KWVD, as the
// client sends them and the fake transfer server reads them: the handshake,
// the member check, the transfer of its JVX file and the end of it, the
// import and the end of the conversation.

#include <QByteArray>

namespace uploadtest {

inline const QByteArray kHandshake = "0001 ";
inline const QByteArray kCheck = "0007 KWVD      INVOICE";
inline const QByteArray kSend = "0003 /QDLS/KWVD/PCIN/INVOICE.JVX";
inline const QByteArray kSent = "0004 ";
inline const QByteArray kImport = "0006 KWVD      INVOICE KWVD";
inline const QByteArray kEnd = "0005 ";

} // namespace uploadtest
