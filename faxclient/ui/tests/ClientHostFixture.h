#pragma once
// The client's windows beside a conversation with the fake host fax
// program: the conversation's fixture, with a settings store and a data
// folder of the test's own and the client's classes and texts registered.

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/Qrecord.h"
#include "faxclient/tests/ConversationFixture.h"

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
        CQrecord::ResetShared();
    }
    void TearDown() override
    {
        CQrecord::ResetShared();
        Conversation::TearDown();
    }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
};
