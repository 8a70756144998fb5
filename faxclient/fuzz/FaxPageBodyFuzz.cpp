// Fuzz target for the bodies of the host's fax replies (code 05) as the fax
// document cuts them into lines, tokens and members. The first byte chooses
// the form (bit 0: the stream of hosts from 3.10, else the numbered lines of
// a host below 2.50), the marker (bit 1: "$" for "#") and whether images are
// shown inline (bit 2); the rest is cut into record-length bodies, the last
// one padded as the host pads it, and a code 98 ends the fax. Image names
// are looked up in a fixture folder holding a two-page TIFF, a one-page one
// in a subfolder, and a file outside the folder that must never be opened.
// After each input: at least one page, heights within 0..65535, every member
// on a line from 0, iteration that ends, no pending text left.
//   fax_page_body_fuzz -rss_limit_mb=2048 <work folder> seeds/fax_page_body_fuzz

#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxDoc.h"
#include "faxclient/FaxMemberImage.h"
#include "faxclient/HostConversation.h"
#include "faxclient/HostProtocol.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/ScriptedPromptService.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/FaxStreams.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class FixedHandshake : public CHostConversation
{
public:
    int TranslateToHost(const char*, char*, int) override { return 0; }
    int TranslateFromHost(const char*, char*, int) override { return 0; }
    int HostVersion() const override { return version; }
    qint64 HostTimeOffset() const override { return 0; }
    char MemberMarker() const override { return marker; }
    int RecordLength() const override { return version >= 310 ? 473 : 469; }

    int version = 310;
    char marker = '#';
};

const QString& ImageFolder()
{
    static const QString folder = [] {
        const QDir scratch = kwvd::fuzz::ScratchFolder();
        scratch.mkpath(QStringLiteral("images/Sub"));
        faxtest::Bitmap page(16, 8);
        page.Run(0, 0, 4);
        const std::string root = scratch.path().toStdString();
        if (!faxtest::WriteG4Tiff(root + "/images/two.tif", {page, page})
            || !faxtest::WriteG4Tiff(root + "/images/Sub/One.TIF", {page})
            || !faxtest::WriteG4Tiff(root + "/outside.tif", {page}))
            Fail("cannot write the fixture images");
        return scratch.filePath(QStringLiteral("images/"));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const bool registered = [] {
        RegisterClientStrings();
        return true;
    }();
    (void)registered;
    const std::uint8_t choice = data[0];
    FixedHandshake host;
    host.version = (choice & 1) ? 310 : 249;
    host.marker = (choice & 2) ? '$' : '#';
    ClientSettings settings;
    settings.ImageFilePath = ImageFolder();
    settings.DisplayInlineImages = (choice & 4) ? 1 : 0;

    auto prompts = std::make_shared<ScriptedPromptService>();
    const std::shared_ptr<PromptService> previous = SetPrompts(prompts);
    {
        CFaxDoc document(host, nullptr, settings);
        document.OnOpenDocument(QStringLiteral("FUZZ01"));
        const int length = host.RecordLength();
        const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
        for (qsizetype at = 0; at < rest.size(); at += length) {
            const QByteArray body = rest.mid(at, length).leftJustified(length, host.version >= 250 ? '\0' : ' ', true);
            if (document.OnHostMessage(kHostFaxPages, {}, body) != 1)
                Fail("a page body closed the document");
        }
        document.OnHostMessage(kHostEndOfReplies, {}, {});

        if (document.PageCount() < 1 || document.PagesHeld() < document.PageCount())
            Fail("pages lost");
        if (!document.PendingText().empty())
            Fail("text left pending after the end");
        for (int page = 0; page < document.PageCount(); ++page) {
            const int height = document.GetPageHeight(page);
            if (height < 0 || height > CFaxDoc::kMostPageHeight)
                Fail("page height out of range");
            std::size_t members = 0;
            for (CFaxMember* member = document.GetFirstMember(page); member; member = document.GetNextMember()) {
                if (member->GetLine() < 0)
                    Fail("member above the page");
                if (member->GetHeight() < 0)
                    Fail("negative member height");
                if (++members > static_cast<std::size_t>(size) * 2 + 2)
                    Fail("iteration does not end");
            }
        }
        document.OnCloseDocument();
    }
    SetPrompts(previous);
    return 0;
}
