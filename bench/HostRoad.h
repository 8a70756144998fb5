#pragma once
// The host road's benchmarks share one report: 10,000 pages of 40 lines of
// 132 columns of invoice text in CCSID 285, on an emulated host of the
// benchmark's own (a temporary store named through KWVD_EMUHOST) with the
// system BENCHSYS, the library KWVD and the output queue QPRINT. The host
// form of a page is what an export writes: each line an absolute move to
// column 1 and to its line (0x34 0xC0 0x01 0x34 0xC4 n), then its text; a
// form feed between pages. So the export of the pages gives exactly the
// bytes the import reads.

#include "bench/IconvFloor.h"

#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/OutputQueues.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <map>

namespace bench {

inline constexpr int kHostPages = 10000;
inline constexpr int kHostLinesPerPage = 40;
inline constexpr int kHostColumns = 132;
inline constexpr unsigned kHostCcsid = 285;
inline const QString kHostSystem = QStringLiteral("BENCHSYS");
inline const QString kHostLibrary = QStringLiteral("KWVD");
inline const QString kHostQueue = QStringLiteral("QPRINT");

// Line line (1 to 40) of page page (1 to 10,000): words, amounts in pounds,
// dates and codes, 132 columns, never blank at the end (the import drops
// trailing blanks).
inline QString HostLineText(int page, int line)
{
    static const char* const words[] = {"INVOICE", "TOTAL", "ACCOUNT", "LONDON", "NET",     "VAT",   "QTY",
                                        "ITEM",    "PAID",  "DUE",     "CREDIT", "BALANCE", "ORDER", "CARRIAGE"};
    std::uint32_t seed = static_cast<std::uint32_t>(page) * 7919u + static_cast<std::uint32_t>(line) * 104729u + 1u;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    QString text = QStringLiteral("%1 ").arg(line, 4, 10, QChar(u'0'));
    while (text.size() < kHostColumns) {
        switch (next() % 4) {
        case 0:
            text += QString::fromLatin1(words[next() % (sizeof words / sizeof *words)]);
            break;
        case 1:
            text += QStringLiteral("\u00A3%1.%2").arg(next() % 100000).arg(next() % 100, 2, 10, QChar(u'0'));
            break;
        case 2:
            text += QStringLiteral("%1/%2/26")
                        .arg(next() % 28 + 1, 2, 10, QChar(u'0'))
                        .arg(next() % 12 + 1, 2, 10, QChar(u'0'));
            break;
        default:
            text += QStringLiteral("A-%1").arg(page * 100 + line);
            break;
        }
        text += QString(static_cast<qsizetype>(next() % 3 + 1), u' ');
    }
    text.truncate(kHostColumns);
    if (text.back() == u' ')
        text.back() = u'.';
    return text;
}

// The whole spooled file in the host's form; empty when iconv cannot write
// CCSID 285.
inline QByteArray HostSpooledBytes()
{
    KeptIconv toHost("IBM285", "UTF-16LE");
    if (!toHost.Ok())
        return {};
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(kHostPages) * kHostLinesPerPage * (6 + kHostColumns) + kHostPages);
    char host[kHostColumns * 2];
    for (int page = 1; page <= kHostPages; ++page) {
        if (page > 1)
            bytes.append('\x0C');
        for (int line = 1; line <= kHostLinesPerPage; ++line) {
            const QString text = HostLineText(page, line);
            const std::ptrdiff_t written =
                toHost.Convert(text.utf16(), static_cast<std::size_t>(text.size()) * 2, host, sizeof host);
            if (written != kHostColumns)
                return {};
            bytes.append("\x34\xC0\x01\x34\xC4", 5);
            bytes.append(static_cast<char>(line));
            bytes.append(host, kHostColumns);
        }
    }
    return bytes;
}

// A digest of pages of lines, to tell one run's output from another's.
class PageDigest
{
public:
    void AddLine(const QString& text)
    {
        m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        m_hash.addData(QByteArrayView("\n", 1));
    }
    void EndPage() { m_hash.addData(QByteArrayView("\f", 1)); }
    QString Hex() const { return QString::fromLatin1(m_hash.result().toHex().left(16)); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// The benchmark's own store, with the system, library and queue.
class BenchHost
{
public:
    BenchHost()
    {
        if (!m_folder.isValid())
            return;
        ::setenv("KWVD_EMUHOST", QFile::encodeName(m_folder.path()).constData(), 1);
        using namespace kwvd::clientaccess;
        HostSystem system;
        system.name = kHostSystem;
        system.ccsid = kHostCcsid;
        system.userId = QStringLiteral("BENCH");
        QString error;
        m_ready = AddSystem(system, true, &error) && AddLibrary(kHostSystem, kHostLibrary, &error)
                  && AddOutputQueue(kHostSystem, kHostLibrary, kHostQueue, &error);
    }

    bool Ready() const { return m_ready; }

    // Puts a spooled file into QPRINT; its number, 0 on failure.
    static unsigned long AddSpooledFile(const QByteArray& data)
    {
        using namespace kwvd::clientaccess;
        const auto text = [](const char* value) {
            return AttributeValue{AttributeType::Text, QString::fromLatin1(value), 0, 0};
        };
        const std::map<int, AttributeValue> attributes{
            {kKeyFile, text("INVOICES")},
            {kKeyUser, text("BENCH")},
            {kKeyUserData, text("MONTHLY")},
            {kKeyTotalPages, AttributeValue{AttributeType::Long, {}, CountPages(data), 0}},
            {kKeyDate, text("1261212")},
            {kKeyTime, text("061500")},
        };
        QString error;
        unsigned long number = 0;
        return kwvd::clientaccess::AddSpooledFile(kHostSystem, kHostLibrary, kHostQueue, attributes, data, &number,
                                                  &error)
                   ? number
                   : 0;
    }

    // Where the store keeps the bytes of spooled file number.
    static QString SpooledFilePath(unsigned long number)
    {
        return kwvd::clientaccess::OutputQueueFolder(kHostSystem, kHostLibrary, kHostQueue)
               + QStringLiteral("/%1.SPLF").arg(number, 6, 10, QChar(u'0'));
    }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};

} // namespace bench
