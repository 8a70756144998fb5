// A fax asked of the fake host fax program over the emulated host and shown
// by the fax document: two streamed pages with an image from the host's
// image folder.

#include "faxclient/tests/FaxDocFixture.h"

#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

class FaxDocOverTheHost : public Conversation
{
protected:
    // The pages of ABC123 asked by a document that closes through its owner,
    // as the fax template closes it, and the conversation idled until it
    // settles: document is null once the owner was asked to close it.
    void AskForPagesClosedByTheOwner(CFaxHostConversation& conversation, std::unique_ptr<CFaxDoc>& document)
    {
        document = std::make_unique<CFaxDoc>(conversation, &frame, settings);
        document->SetCloseHandler([&document] {
            document->OnCloseDocument();
            document.reset();
        });
        ASSERT_TRUE(document->OnOpenDocument(QStringLiteral("ABC123")));
        CQrecord record(&conversation);
        record.SetField(7, "ABC123");
        ASSERT_TRUE(document->RequestImage(record));
        ASSERT_TRUE(IdleUntilSettled(conversation));
    }

    ClientSettings settings;
};

TEST_F(FaxDocOverTheHost, RequestForARefStreamsTwoPagesWithAnInlineImage)
{
    RegisterClientStrings();
    QString error;
    ASSERT_TRUE(
        kwvd::clientaccess::AddHostFolder(QString::fromLatin1(kSystem), QStringLiteral("QDLS/DARVEL/IMAGES"), &error))
        << error.toStdString();
    const QString hostImages = QStringLiteral("\\\\KWVDSYS\\QDLS\\DARVEL\\IMAGES\\");
    const QString images = kwvd::hostfolders::LocalPathOfHostPath(hostImages);
    ASSERT_FALSE(images.isEmpty());
    faxtest::Bitmap letter(64, 40);
    letter.Run(0, 0, 8);
    ASSERT_TRUE(faxtest::WriteG4Tiff(QDir(images).filePath(QStringLiteral("LETTER.TIF")).toStdString(), {letter}));

    RegisterFake(R"({"version": "3.10", "idleSeconds": 60,
                     "entries": [{"fields": {"Ref": "ABC123", "Status": "S"}}],
                     "pages": {"ABC123": {"stream": "Dear customer\n#Gletter.tif\fpage two\n\f"}}})");
    auto conversation = StartConversation();
    ScopedRegistryFolder registry;

    settings.ImageFilePath = hostImages;
    settings.DisplayInlineImages = 1;
    CFaxDoc document(*conversation, &frame, settings);
    FaxHintView view;
    document.AddView(&view);
    // Opened before the conversation began: the handshake comes with the request.
    ASSERT_TRUE(document.OnOpenDocument(QStringLiteral("ABC123")));
    CQrecord record(conversation.get());
    record.SetField(7, "ABC123");
    ASSERT_TRUE(document.RequestImage(record));
    EXPECT_TRUE(document.RequestOutstanding());
    ASSERT_TRUE(IdleUntilSettled(*conversation));

    EXPECT_FALSE(document.RequestOutstanding());
    ASSERT_EQ(document.PageCount(), 2);
    std::vector<std::string> first;
    for (CFaxMember* member = document.GetFirstMember(0); member; member = document.GetNextMember())
        first.push_back(member->GetText());
    EXPECT_EQ(first, (std::vector<std::string>{"Dear customer", hostImages.toStdString() + "letter.tif"}));
    ASSERT_EQ(document.GetFirstMember(1) ? document.GetFirstMember(1)->GetText() : "", "page two");
    document.GetFirstMember(0);
    const auto* image = dynamic_cast<CFaxMbrImage*>(document.GetNextMember());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsLoaded()) << "found in the host's image folder without regard to case";
    // A line at 6 lines per inch, the image twice as high as its rows.
    EXPECT_EQ(document.GetPageHeight(0), 216 / 6 + 80);
    EXPECT_EQ(view.heard,
              (std::vector<FaxHintView::Heard>{
                  {FaxDocHint::PageComplete, 0}, {FaxDocHint::PageComplete, 1}, {FaxDocHint::EndOfImage, -1}}));

    QStringList shown;
    for (const RecordingFrame::Message& message : frame.messages)
        shown << message.text;
    EXPECT_TRUE(shown.contains(QStringLiteral("Requesting Image")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Receiving Image - page 2")));
    EXPECT_EQ(shown.last(), QString());
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();

    // The request header and the record in host form.
    const QStringList requests = LogLines(QStringLiteral("request code=05"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].contains(QStringLiteral("key=\"ABC123\""))) << requests[0].toStdString();
    EXPECT_TRUE(requests[0].contains(QStringLiteral("length=492"))) << requests[0].toStdString();
}

TEST_F(FaxDocOverTheHost, NotAuthorisedClosesTheDocumentThroughItsOwner)
{
    RegisterClientStrings();
    RegisterFake(R"({"version": "3.10", "idleSeconds": 60,
                     "entries": [{"fields": {"Ref": "ABC123", "Status": "S"}}],
                     "pages": {"ABC123": {"stream": "never shown\n"}},
                     "faults": [{"request": 5, "reply": 81}]})");
    auto conversation = StartConversation();
    ScopedRegistryFolder registry;

    std::unique_ptr<CFaxDoc> document;
    AskForPagesClosedByTheOwner(*conversation, document);
    if (HasFatalFailure())
        return;

    EXPECT_EQ(document, nullptr) << "the owner was asked to close it";
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("You are not authorised to view this queue entry.")});
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.back().text, QString());
}

TEST_F(FaxDocOverTheHost, PagesTheHostNeverSendsCloseTheFaxWithOneMessage)
{
    RegisterClientStrings();
    RegisterFake(R"({"version": "3.10", "idleSeconds": 60,
                     "entries": [{"fields": {"Ref": "ABC123", "Status": "S"}}],
                     "faults": [{"request": 5, "unanswered": true}]})");
    // The bound covers starting the fake too, which a loaded machine (the
    // sanitizer build beside other tests) has taken over a second for.
    requestBound = std::chrono::milliseconds(3000);
    auto conversation = StartConversation();
    ScopedRegistryFolder registry;

    std::unique_ptr<CFaxDoc> document;
    AskForPagesClosedByTheOwner(*conversation, document);
    if (HasFatalFailure())
        return;

    EXPECT_EQ(document, nullptr) << "no blank fax is left open";
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("The host fax program KWVD/FAXPGM did not answer the "
                                                          "request for the pages of fax ABC123.")});
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.back().text, QString()) << "\"Requesting Image\" goes";
}

} // namespace
