#pragma once
// The conversation as the queue record sees it, for tests and fuzz targets:
// texts converted between the UK host code page (CCSID 285) and the PC's
// Windows-1252 by the Client Access layer's converter, the handshake's
// values set by the test, and a switch that makes every conversion fail as a
// broken converter does (0 converted).

#include "faxclient/HostConversation.h"
#include "platform/clientaccess/CodePageConverter.h"

#include <memory>

class FakeHostConversation : public CHostConversation
{
public:
    explicit FakeHostConversation(int hostVersion = 310)
        : hostVersion(hostVersion), m_toHost(kwvd::clientaccess::CodePageConverter::Create(1252, 285, false)),
          m_fromHost(kwvd::clientaccess::CodePageConverter::Create(285, 1252, false))
    {}

    int TranslateToHost(const char* source, char* target, int length) override
    {
        return Convert(*m_toHost, source, target, length);
    }
    int TranslateFromHost(const char* source, char* target, int length) override
    {
        return Convert(*m_fromHost, source, target, length);
    }
    int HostVersion() const override { return hostVersion; }
    qint64 HostTimeOffset() const override { return 0; }
    char MemberMarker() const override { return memberMarker; }
    int RecordLength() const override { return hostVersion >= 310 ? 473 : 469; }

    int hostVersion;
    char memberMarker = '#';
    bool failConversions = false;
    int conversions = 0;

private:
    int Convert(kwvd::clientaccess::CodePageConverter& converter, const char* source, char* target, int length)
    {
        ++conversions;
        if (failConversions || length <= 0)
            return 0;
        // Single-byte on both sides: the target holds as many bytes.
        const auto result =
            converter.Convert(reinterpret_cast<const unsigned char*>(source), static_cast<size_t>(length),
                              reinterpret_cast<unsigned char*>(target), static_cast<size_t>(length));
        return static_cast<int>(result.converted);
    }

    std::unique_ptr<kwvd::clientaccess::CodePageConverter> m_toHost;
    std::unique_ptr<kwvd::clientaccess::CodePageConverter> m_fromHost;
};
