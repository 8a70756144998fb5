#pragma once
// The client's windows beside a conversation with the fake host fax
// program: the conversation's fixture, with a settings store and a data
// folder of the test's own and the client's classes and texts registered;
// and the client as the program starts it, over a profile as
// scripts/run-client fills it and a queue of the fake's.

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/tests/ConversationFixture.h"
#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"

#include <QMdiSubWindow>

#include <QTemporaryDir>

class ClientWithHost : public Conversation
{
protected:
    void SetUp() override
    {
        Conversation::SetUp();
        ASSERT_TRUE(m_data.isValid());
        m_xdg.Set(m_data.path());
        RegisterFaxClientClasses();
        RegisterClientStrings();
    }
    void TearDown() override { Conversation::TearDown(); }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
};

class ClientProgramWithHost : public Conversation
{
public:
    // The one queue window of the program, or null.
    static CQFrmWnd* QueueWindow(CClientApp& app)
    {
        const std::vector<CDocument*> open = app.QueueTemplate().Documents();
        if (open.size() != 1)
            return nullptr;
        const std::vector<QMdiSubWindow*> windows = app.QueueTemplate().WindowsOf(open.front());
        return windows.size() == 1 ? dynamic_cast<CQFrmWnd*>(windows.front()) : nullptr;
    }

    // The program started against the fake host, its queue window open and
    // settled (the list asked and answered): that window, or null with the
    // failure recorded.
    static CQFrmWnd* StartWithSettledQueue(CClientApp& app)
    {
        if (!app.InitInstance()) {
            ADD_FAILURE() << "the program did not start";
            return nullptr;
        }
        CQFrmWnd* window = QueueWindow(app);
        if (window == nullptr) {
            ADD_FAILURE() << "the program opened no queue window";
            return nullptr;
        }
        if (!IdleUntilSettled(app)) {
            ADD_FAILURE() << "the queue window did not settle";
            return nullptr;
        }
        return window;
    }

protected:
    void SetUp() override
    {
        Conversation::SetUp();
        // What scripts/run-client puts into a fresh profile.
        PutProfileValue("ClientAccess", "Library", kwvd::RegistryValue::Text(u"KWVD"));
        PutProfileValue("ClientAccess", "RemoteProgram", kwvd::RegistryValue::Text(u"FAXPGM"));
        PutProfileValue("ClientAccess", "Folder", kwvd::RegistryValue::Text(u"DARVEL"));
        PutProfileValue("ClientAccess", "ImageFolder", kwvd::RegistryValue::Text(u"IMAGES"));
        PutProfileValue("Options", "AutoLoadQueue", kwvd::RegistryValue::Number(1));
        RegisterFake(QueueFixture());
    }

    // What the fake host program holds: three entries, two of ALICE's.
    virtual QByteArray QueueFixture() const
    {
        return QByteArray(R"({"version": "3.10", "hostTime": "2026-12-12T09:30:00", "marker": "#", "entries": [
            {"fields": {"Ref": "F00101", "Status": "Q", "User": "ALICE", "Queued Date": "2026-12-12",
                        "Queued Time": "08:15:02", "Destination": "0171 555 0101", "Attention": "Accounts"}},
            {"fields": {"Ref": "F00102", "Status": "S", "User": "ALICE", "Queued Date": "2026-12-11",
                        "Queued Time": "16:40:10", "Destination": "0161 555 0177", "Attention": "Dispatch"}},
            {"fields": {"Ref": "F00103", "Status": "Q", "User": "BRIAN", "Queued Date": "2026-12-10",
                        "Queued Time": "11:22:00", "Destination": "0121 555 0199", "Attention": "Buying"}}]})");
    }

    void TearDown() override { Conversation::TearDown(); }

    static QStringList Destinations(CQFrmWnd& window)
    {
        CQueueListCtrl& list = window.View()->List();
        QStringList destinations;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            destinations << QString::fromStdString(list.RecordAt(row)->GetField(23));
        return destinations;
    }

    ScopedRegistryFolder m_registry;
    // Each test its own data folder, instance name and socket folder; a
    // program started from the test inherits them.
    ScopedClientPlace m_place;
};
