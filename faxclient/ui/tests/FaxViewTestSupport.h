#pragma once
// A fax view over a fax document fed with the host's streamed text by the
// test, in a main frame of its own (offscreen) with its thumbnail window,
// over a toolkit of the test's own; the boxes and choosers are the real
// ones, and one the test gave no answer for fails it.

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxDoc.h"
#include "faxclient/HostProtocol.h"
#include "faxclient/tests/FakeHostConversation.h"
#include "faxclient/ui/FaxView.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/ThumbnailWnd.h"
#include "platform/app/CommandRouter.h"
#include "platform/app/imaging/ImagingToolkit.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedEnvironment.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class FaxViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClientStrings();
        ASSERT_TRUE(m_data.isValid());
        m_xdg.Set(m_data.path());
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->OnCreate());
        frame->setGeometry(10, 10, 1000, 800);
        thumbnail = new CThumbnailWnd(frame.get());
        frame->SetThumbnailWindow(thumbnail);
        frame->Settings().Margin = 6;
        frame->Settings().DefaultFont = 1;
        frame->Settings().DefaultMagnification = 100;
        frame->Settings().RetainAspect = 0;
        frame->Settings().DefaultRotation = 0;
        frame->show();
    }

    void TearDown() override
    {
        if (window != nullptr)
            delete window;
        document.reset();
        frame.reset();
    }

    // A document of the host's streamed form; its view in a child window.
    CFaxDoc& Open()
    {
        document = std::make_unique<CFaxDoc>(host, frame.get(), frame->Settings());
        document->OnOpenDocument(QStringLiteral("ABC123"));
        window = CreateFaxWindow(*document, *frame);
        EXPECT_NE(window, nullptr);
        window->show();
        frame->MdiArea()->setActiveSubWindow(window);
        QApplication::processEvents();
        view = static_cast<CFaxView*>(window->widget());
        return *document;
    }

    // The text as the host streams it, cut into replies.
    void Stream(const QByteArray& text)
    {
        const int length = host.RecordLength();
        for (qsizetype at = 0; at < text.size(); at += length)
            document->OnHostMessage(kHostFaxPages, {}, text.mid(at, length).leftJustified(length, '\0', true));
    }
    void EndOfReplies() { document->OnHostMessage(kHostEndOfReplies, {}, {}); }

    // A page of lines lines of text, ended by a form feed.
    static QByteArray Page(int lines, const QByteArray& text = "LINE")
    {
        QByteArray page = text;
        for (int i = 1; i < lines; ++i)
            page += '\n' + text;
        return page + '\f';
    }

    CCmdUI Query(UINT id) const { return frame->Router().Query(id); }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
    RealDialogs dialogs;
    ImagingToolkit toolkit{24};
    FakeHostConversation host{310};
    std::unique_ptr<CMainFrame> frame;
    CThumbnailWnd* thumbnail = nullptr;
    std::unique_ptr<CFaxDoc> document;
    QMdiSubWindow* window = nullptr;
    CFaxView* view = nullptr;
};
