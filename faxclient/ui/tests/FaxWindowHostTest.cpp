// A fax from the queue window to its view, against the fake host fax
// program: Fax on a queue entry opens the fax (or brings an open one
// forward), the pages stream in with an inline TIFF, the page indicator and
// the page commands follow them, and the fax is saved.

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/FaxView.h"
#include "faxclient/ui/FaxViewBitmap.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/ThumbnailWnd.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/app/CommandRouter.h"
#include "platform/app/imaging/ImagingToolkit.h"
#include "tests/support/FaxStreams.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <tiffio.h>

namespace {

class FaxWindowWithHost : public ClientWithHost
{
protected:
    void SetUp() override
    {
        ClientWithHost::SetUp();
        ASSERT_TRUE(m_images.isValid());
    }

    // The client's objects as the program makes them: the frame with its
    // thumbnail, the queue and fax templates, Fax reaching the fax template.
    void StartClient()
    {
        app = StartApp();
        mainFrame = std::make_unique<CMainFrame>(app.get());
        ASSERT_TRUE(mainFrame->OnCreate());
        mainFrame->setGeometry(10, 10, 1100, 850);
        thumbnail = new CThumbnailWnd(mainFrame.get());
        mainFrame->SetThumbnailWindow(thumbnail);
        ClientSettings& settings = mainFrame->Settings();
        settings.ShowMessages = 0;
        settings.ImageFilePath = m_images.path() + QStringLiteral("/");
        settings.DisplayInlineImages = 1;
        settings.DefaultMagnification = 50;
        settings.RetainAspect = 1;
        mainFrame->show();
        queueTemplate.SetFactories(
            [this]() -> std::unique_ptr<CDocument> {
                auto document =
                    std::make_unique<CQueueDoc>(app->Conversation(), mainFrame->Settings(), *mainFrame, nullptr,
                                                [this](CQrecord& record) { app->OpenFaxForRecord(record); });
                CQueueDoc* opened = document.get();
                opened->SetCloseHandler([this, opened] { queueTemplate.CloseDocument(opened); });
                return document;
            },
            &CreateQueueWindow);
        SetFaxTemplateFactories(faxTemplate, *app, [this] { return mainFrame.get(); });
        app->SetFaxOpener([this](CQrecord& record) { OpenFaxForRecord(faxTemplate, *mainFrame, record); });
    }

    void StopClient()
    {
        faxTemplate.CloseAllDocuments();
        queueTemplate.CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mainFrame.reset();
        app.reset();
    }

    CQueueView* OpenQueueView()
    {
        CDocument* queue = queueTemplate.OpenDocumentFile(
            mainFrame->Settings().DataFilePath + QStringLiteral("QUEUE.DVQ"), *mainFrame);
        EXPECT_NE(queue, nullptr);
        EXPECT_TRUE(IdleUntilSettled(*app));
        if (queue == nullptr)
            return nullptr;
        auto* frame = static_cast<CQFrmWnd*>(queueTemplate.WindowsOf(queue).front());
        return frame->View();
    }

    // Idles until no request is outstanding, noting each text of the status
    // bar's first pane.
    bool IdleNoting(QStringList& seen)
    {
        const QDeadlineTimer deadline(20000);
        long count = 0;
        while (!deadline.hasExpired()) {
            app->OnIdle(count++);
            const QString text = mainFrame->StatusPane(0)->text();
            if (!text.isEmpty() && (seen.isEmpty() || seen.back() != text))
                seen << text;
            if (app->Conversation().PendingRequests() == 0)
                return true;
        }
        return false;
    }

    // A G4 TIFF of one page with a black bar, in the image folder.
    void WriteImage(const QString& name)
    {
        faxtest::Bitmap page(400, 200);
        for (int y = 20; y < 40; ++y)
            page.Run(y, 10, 300);
        ASSERT_TRUE(faxtest::WriteG4Tiff(m_images.filePath(name).toStdString(), {page}, 200.0, 200.0));
    }

    std::unique_ptr<CQorClientApp> app;
    std::unique_ptr<CMainFrame> mainFrame;
    CThumbnailWnd* thumbnail = nullptr;
    CClientDocTemplate queueTemplate{IDR_QUEUETYPE, QStringLiteral(".dvq")};
    CClientDocTemplate faxTemplate{IDR_FAXTYPE, QString()};
    ImagingToolkit toolkit{24};
    QTemporaryDir m_images;
};

TEST_F(FaxWindowWithHost, FaxOnAQueueEntryShowsItsPagesAndSavesThem)
{
    WriteImage(QStringLiteral("logo.tif"));
    // Pages longer than a reply, so a reply ends inside each.
    QByteArray lines;
    for (int line = 0; line < 20; ++line)
        lines += "item " + QByteArray::number(line) + R"( of the order, as it was packed\n)";
    const QByteArray firstPage = R"(Dear customer,\n#Glogo.tif\nyour order has shipped.\n)" + lines;
    RegisterFake(R"({"version": "3.10", "entries": [{"fields": {"7": "REF001", "8": "Q", "25": "Sales"}}],
        "pages": {"REF001": {"stream": ")"
                 + firstPage + R"(\fPage two\n)" + lines + R"(last line\f"}}})");
    StartClient();
    CQueueView* queue = OpenQueueView();
    ASSERT_NE(queue, nullptr);
    queue->List().setCurrentIndex(queue->List().model()->index(0, 0));
    mainFrame->MdiArea()->setActiveSubWindow(queueTemplate.WindowsOf(queueTemplate.Documents().front()).front());

    ASSERT_TRUE(mainFrame->ExecuteCommand(ID_QUEUE_FAX));
    ASSERT_EQ(faxTemplate.Documents().size(), 1u);
    auto* fax = dynamic_cast<CFaxDoc*>(faxTemplate.Documents().front());
    ASSERT_NE(fax, nullptr);
    EXPECT_EQ(fax->GetKey(), QStringLiteral("REF001"));
    QStringList seen;
    ASSERT_TRUE(IdleNoting(seen));
    EXPECT_TRUE(seen.contains(QStringLiteral("Receiving Image - page 2"))) << seen.join(u'|').toStdString();

    QMdiSubWindow* faxWindow = faxTemplate.WindowsOf(fax).front();
    auto* view = static_cast<CFaxView*>(faxWindow->widget());
    mainFrame->MdiArea()->setActiveSubWindow(faxWindow);
    // The offscreen platform activates the thumbnail when it shows.
    mainFrame->activateWindow();
    view->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(view->PageCount(), 2);
    EXPECT_EQ(mainFrame->StatusPane(1)->text(), QStringLiteral(" Page 1 of 2"));
    EXPECT_EQ(mainFrame->CurrentToolbarLayout(), ToolbarLayout::Fax);
    // The inline image's bar, drawn at the margin below the first line.
    int black = 0;
    for (int x = 0; x < 300; ++x)
        black += faxbitmap::IsBlack(view->PageBitmap(), x, 36 + 30);
    EXPECT_GT(black, 250);
    EXPECT_EQ(view->DisplaySize().width(), 864);
    EXPECT_EQ(thumbnail->AttachedView(), view);
    SaveScreenshot(mainFrame.get(), QStringLiteral("fax-window.png"));
    SaveScreenshot(thumbnail, QStringLiteral("fax-window-thumbnail.png"));

    // Fax again on the same entry brings the open one forward.
    mainFrame->MdiArea()->setActiveSubWindow(queueTemplate.WindowsOf(queueTemplate.Documents().front()).front());
    ASSERT_TRUE(mainFrame->ExecuteCommand(ID_QUEUE_FAX));
    EXPECT_EQ(faxTemplate.Documents().size(), 1u);
    EXPECT_EQ(mainFrame->MdiArea()->activeSubWindow(), faxWindow);

    ASSERT_TRUE(mainFrame->ExecuteCommand(ID_FAX_NEXT_PAGE));
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_EQ(mainFrame->StatusPane(1)->text(), QStringLiteral(" Page 2 of 2"));

    // Save through the real chooser, TIFF chosen as the type. A folder that
    // is not there: the user is told, the chooser comes back in the nearest
    // folder with the name kept, and the user gives up.
    const QString missing = m_data.filePath(QStringLiteral("missing/fax.tif"));
    {
        RealDialogs dialogs;
        dialogs.Answer(SaveAsType(missing, "*.tif"))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")))
            .Answer(DialogAnswer::Key(Qt::Key_Escape));
        ASSERT_TRUE(mainFrame->ExecuteCommand(ID_FILE_SAVE));
        dialogs.Settle();
        const std::vector<ShownDialog> shown = dialogs.Shown();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].kind, QStringLiteral("QFileDialog"));
        EXPECT_EQ(shown[0].fileName, QStringLiteral("REF001-2"));
        EXPECT_EQ(shown[1].text, QStringLiteral("The folder %1 does not exist.\nCheck the path and try again.")
                                     .arg(QFileInfo(missing).path()));
        EXPECT_EQ(shown[1].icon, QMessageBox::Warning);
        EXPECT_EQ(shown[2].kind, QStringLiteral("QFileDialog"));
        EXPECT_EQ(QDir(shown[2].folder), QDir(m_data.path()));
        EXPECT_EQ(shown[2].fileName, QStringLiteral("fax.tif"));
    }
    EXPECT_FALSE(QFile::exists(missing));

    const QString saved = m_data.filePath(QStringLiteral("REF001.tif"));
    {
        RealDialogs dialogs;
        dialogs.Answer(SaveAsType(saved, "*.tif"));
        ASSERT_TRUE(mainFrame->ExecuteCommand(ID_FILE_SAVE));
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), 1) << "the chooser and no box";
    }
    TIFF* file = TIFFOpen(saved.toUtf8().constData(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(file), 2);
    TIFFClose(file);
    EXPECT_EQ(view->CurrentPage(), 1);

    StopClient();
}

TEST_F(FaxWindowWithHost, AFaxWhoseRequestCannotBeSentClosesAtOnce)
{
    StartClient();
    // An application whose conversation never started (no converters): the
    // request cannot be sent.
    CQorClientApp silent;
    silent.SetFrame(&frame);
    CClientDocTemplate silentTemplate{IDR_FAXTYPE, QString()};
    SetFaxTemplateFactories(silentTemplate, silent, [this] { return mainFrame.get(); });
    CQrecord record(&app->Conversation());
    record.SetField(7, "REF009");
    OpenFaxForRecord(silentTemplate, *mainFrame, record);
    EXPECT_TRUE(silentTemplate.Documents().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mainFrame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(thumbnail->AttachedView(), nullptr);
    StopClient();
}

} // namespace
