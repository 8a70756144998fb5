#pragma once
// A fax document fed with replies by the test: the handshake's values from a
// FakeHostConversation (version and marker set per test), a frame that
// records the message line, a view that records the document's hints, an
// image folder of the test's own and scripted prompts. Replies are built as
// the host writes their bodies: a numbered line (line control and text,
// blank padded) or a piece of the stream (NUL padded).

#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/FaxDoc.h"
#include "faxclient/FaxMemberImage.h"
#include "faxclient/HostProtocol.h"
#include "faxclient/Qrecord.h"
#include "faxclient/tests/ConversationFixture.h"
#include "faxclient/tests/FakeHostConversation.h"
#include "tests/support/FaxStreams.h"
#include "tests/support/ScopedPrompts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A view of the fax: the hints it heard, the page of each PageComplete.
class FaxHintView : public CView
{
public:
    struct Heard
    {
        LPARAM hint;
        int page; // -1 without a page
        friend bool operator==(const Heard&, const Heard&) = default;
    };

    void OnUpdate(CView*, LPARAM hint, CObject* object) override
    {
        const auto* page = dynamic_cast<const CFaxPageHint*>(object);
        heard.push_back({hint, page ? page->page : -1});
        if (hint == FaxDocHint::PageComplete)
            pagesKnown.push_back(static_cast<CFaxDoc*>(GetDocument())->PageCount());
    }

    std::vector<Heard> heard;
    std::vector<int> pagesKnown; // the document's page count at each PageComplete
};

inline void PrintTo(const FaxHintView::Heard& heard, std::ostream* os)
{
    const char* name = heard.hint == FaxDocHint::PageComplete ? "PageComplete"
                       : heard.hint == FaxDocHint::EndOfImage ? "EndOfImage"
                       : heard.hint == FaxDocHint::Activate   ? "Activate"
                       : heard.hint == FaxDocHint::Cut        ? "Cut"
                                                              : "?";
    *os << name;
    if (heard.page >= 0)
        *os << "(" << heard.page << ")";
}

class FaxDocTest : public ::testing::Test
{
protected:
    static constexpr int kLineHeight = 36; // 216 / 6 lines per inch

    void SetUp() override
    {
        RegisterClientStrings();
        ASSERT_TRUE(m_images.isValid());
        settings.ImageFilePath = m_images.path() + QStringLiteral("/");
        settings.LinesPerInch = 6;
        settings.DisplayInlineImages = 1;
        settings.DefaultFont = 0;
    }

    // An open document of a host of that version, marker as the handshake gave it.
    CFaxDoc& Open(int version, char marker = '#')
    {
        host.hostVersion = version;
        host.memberMarker = marker;
        document = std::make_unique<CFaxDoc>(host, &frame, settings);
        document->AddView(&view);
        document->OnOpenDocument(QStringLiteral("ABC123"));
        return *document;
    }

    int RecordLength() const { return host.RecordLength(); }

    // A numbered reply body: four characters of line control, then the text.
    QByteArray Numbered(const char* control, const QByteArray& text) const
    {
        QByteArray body = QByteArray(control).leftJustified(4, ' ', true) + text;
        return body.leftJustified(RecordLength(), ' ', true);
    }
    // A streamed reply body, NUL padded as the host pads the last one.
    QByteArray Streamed(const QByteArray& text) const { return text.leftJustified(RecordLength(), '\0', true); }

    // The stream cut into bodies as the host cuts it, each handed to the document.
    void Stream(const QByteArray& stream)
    {
        for (qsizetype at = 0; at < stream.size(); at += RecordLength())
            document->OnHostMessage(kHostFaxPages, {}, Streamed(stream.mid(at, RecordLength())));
    }

    // The members of a page as "T0 text", "C0 #B1" or "I0 path" (kind, line,
    // text), the text runs' flags after a "/" when they are not 0.
    std::vector<std::string> Members(int page) const
    {
        std::vector<std::string> members;
        for (CFaxMember* member = document->GetFirstMember(page); member; member = document->GetNextMember()) {
            std::string row = member->IsText() ? "T" : member->IsControl() ? "C" : "I";
            row += std::to_string(member->GetLine()) + " " + member->GetText();
            if (!member->IsImage() && member->GetFlags() != 0)
                row += "/" + std::to_string(member->GetFlags());
            members.push_back(row);
        }
        return members;
    }

    // Rows with the blanks the host pads a numbered line with taken off.
    static std::vector<std::string> Trimmed(std::vector<std::string> rows)
    {
        for (std::string& row : rows)
            row.erase(row.find_last_not_of(' ') + 1);
        return rows;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const RecordingFrame::Message& message : frame.messages)
            texts << message.text;
        return texts;
    }

    // A multi-page G4 TIFF in the image folder.
    std::string WriteTiff(const QString& name, int pages, double xDpi = 200.0, double yDpi = 100.0)
    {
        std::vector<faxtest::Bitmap> bitmaps;
        for (int p = 0; p < pages; ++p) {
            faxtest::Bitmap page(64 + 8 * p, 40 + 4 * p);
            page.Run(p, 0, 8);
            bitmaps.push_back(page);
        }
        const QString path = m_images.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(faxtest::WriteG4Tiff(path.toStdString(), bitmaps, xDpi, yDpi));
        return path.toStdString();
    }

    std::string Folder() const { return settings.ImageFilePath.toStdString(); }

    FakeHostConversation host;
    RecordingFrame frame;
    ClientSettings settings;
    ScopedPromptAnswers prompts;
    FaxHintView view;
    std::unique_ptr<CFaxDoc> document;

private:
    QTemporaryDir m_images;
};
