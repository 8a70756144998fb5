// A system that cannot be reached, or that refuses the sign-on, fails every
// call that reaches it with the host's message: the handles were made while
// it took calls, then it went.

#include "EmulatedHostFixture.h"

#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/Faults.h"
#include "platform/clientaccess/OutputQueues.h"
#include "platform/clientaccess/RemoteCommands.h"
#include "platform/clientaccess/Security.h"
#include "platform/clientaccess/SpooledFiles.h"
#include "platform/clientaccess/Systems.h"
#include "tests/support/RowNames.h"

#include <functional>
#include <ostream>

using namespace kwvd::clientaccess;

namespace {

const QString kSystem = QStringLiteral("KWVDSYS");

struct SystemState
{
    const char* name;
    bool reachable;
    bool refusesSignon;
    unsigned code;
    const char* message;
};

const SystemState kStates[] = {
    {"unreachable", false, false, kCwbSystemUnreachable, "KWV1003: System KWVDSYS cannot be reached."},
    {"refuses sign-on", true, true, kCwbSignonRefused, "KWV1102: Sign-on of user KWVDUSER to system KWVDSYS refused."},
};

class SystemFaults;

struct Call
{
    const char* name;
    std::function<unsigned(SystemFaults&, cwbSV_ErrHandle)> call;
};

void PrintTo(const Call& c, std::ostream* os)
{
    *os << c.name;
}

class SystemFaults : public EmulatedHost, public ::testing::WithParamInterface<Call>
{
protected:
    void SetUp() override
    {
        Add(System(kSystem));
        Library(kSystem, QStringLiteral("KWVD"));
        QString error;
        ASSERT_TRUE(AddOutputQueue(kSystem, QStringLiteral("KWVD"), QStringLiteral("QPRINT"), &error));
        ASSERT_EQ(cwbCO_CreateSystem("KWVDSYS", &system), kCwbOk);
        ASSERT_EQ(cwbRC_StartSysEx(system, &connection, 0), kCwbOk);

        ASSERT_EQ(cwbOBJ_CreateParmObjHandle(&parameters, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_SetParameter(parameters, kKeyOutputQueue, "QPRINT", 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_SetParameter(parameters, kKeyLibrary, "KWVD", 0), kCwbOk);
        cwbOBJ_ObjHandle stored = 0;
        ASSERT_EQ(cwbOBJ_CreateNewSplF("KWVDSYS", parameters, &stored, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_WriteNewSplF(stored, "\x0C", 1, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_CloseNewSplF(stored, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_CreateNewSplF("KWVDSYS", parameters, &newSpooledFile, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_CreateListHandle("KWVDSYS", kCwbObjListSplF, &list, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_OpenList(list, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_GetObjHandle(list, 0, &object, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_GetObjHandle(list, 0, &openObject, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_OpenSplF(openObject, 0), kCwbOk);

        cwbDQ_Attr attributes = 0;
        ASSERT_EQ(cwbDQ_CreateAttr(&attributes), kCwbOk);
        ASSERT_EQ(cwbDQ_Create("FAXQ", "KWVD", "KWVDSYS", attributes, 0), kCwbOk);
        cwbDQ_DeleteAttr(attributes);
        ASSERT_EQ(cwbDQ_Open("FAXQ", "KWVD", "KWVDSYS", &queue, 0), kCwbOk);
        ASSERT_EQ(cwbDQ_CreateData(&data), kCwbOk);
        ASSERT_EQ(cwbDQ_SetData(data, entry, sizeof entry), kCwbOk);
        ASSERT_EQ(cwbDQ_Write(queue, data, true, 0), kCwbOk);
    }

    void TearDown() override
    {
        cwbDQ_DeleteData(data);
        cwbDQ_Close(queue);
        cwbOBJ_DeleteObjHandle(object, 0);
        cwbOBJ_DeleteObjHandle(openObject, 0);
        cwbOBJ_DeleteListHandle(list, 0);
        cwbOBJ_DeleteParmObjHandle(parameters, 0);
        cwbRC_StopSys(connection);
        cwbCO_DeleteSystem(system);
        ClearInjectedFaults();
    }

    static void SetState(bool reachable, bool refusesSignon)
    {
        QString error;
        ASSERT_TRUE(SetSystemFaults(kSystem, reachable, refusesSignon, &error)) << error.toStdString();
    }

public:
    cwbCO_SysHandle system = 0;
    cwbRC_SysHandle connection = 0;
    cwbOBJ_ParmHandle parameters = 0;
    cwbOBJ_ObjHandle newSpooledFile = 0;
    cwbOBJ_ListHandle list = 0;
    cwbOBJ_ObjHandle object = 0;
    cwbOBJ_ObjHandle openObject = 0;
    cwbDQ_QueueHandle queue = 0;
    cwbDQ_Data data = 0;
    unsigned char entry[4] = {'F', 'A', 'X', '1'};
};

TEST_P(SystemFaults, FailTheCallWithTheHostsMessageUntilTheSystemTakesCallsAgain)
{
    const Call& c = GetParam();
    for (const SystemState& state : kStates) {
        SetState(state.reachable, state.refusesSignon);
        const cwbSV_ErrHandle error = NewErrorHandle();
        EXPECT_EQ(c.call(*this, error), state.code) << c.name << ", " << state.name;
        EXPECT_EQ(Messages(error), std::vector<std::string>{state.message}) << c.name << ", " << state.name;
    }
    SetState(true, false);
    const cwbSV_ErrHandle error = NewErrorHandle();
    EXPECT_EQ(c.call(*this, error), kCwbOk) << c.name;
    EXPECT_EQ(Messages(error), std::vector<std::string>{}) << c.name;
}

const Call kCalls[] = {
    {"ListCreate",
     [](SystemFaults&, cwbSV_ErrHandle error) {
         cwbOBJ_ListHandle created = 0;
         const unsigned result = cwbOBJ_CreateListHandle("KWVDSYS", kCwbObjListSplF, &created, error);
         cwbOBJ_DeleteListHandle(created, 0);
         return result;
     }},
    {"ListOpen", [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbOBJ_OpenList(test.list, error); }},
    {"SpooledFileOpen", [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbOBJ_OpenSplF(test.object, error); }},
    {"SpooledFileRead",
     [](SystemFaults& test, cwbSV_ErrHandle error) {
         char buffer[8];
         unsigned long read = 0;
         return cwbOBJ_ReadSplF(test.openObject, buffer, sizeof buffer, &read, error);
     }},
    {"NewSpooledFileCreate",
     [](SystemFaults& test, cwbSV_ErrHandle error) {
         cwbOBJ_ObjHandle created = 0;
         const unsigned result = cwbOBJ_CreateNewSplF("KWVDSYS", test.parameters, &created, error);
         cwbOBJ_DeleteSplF(created, 0);
         return result;
     }},
    {"NewSpooledFileClose",
     [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbOBJ_CloseNewSplF(test.newSpooledFile, error); }},
    {"SpooledFileDelete",
     [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbOBJ_DeleteSplF(test.object, error); }},
    {"DataQueueCreate",
     [](SystemFaults&, cwbSV_ErrHandle error) {
         cwbDQ_Attr attributes = 0;
         cwbDQ_CreateAttr(&attributes);
         const unsigned result = cwbDQ_Create("REPLYQ", "KWVD", "KWVDSYS", attributes, error);
         cwbDQ_DeleteAttr(attributes);
         return result;
     }},
    {"DataQueueOpen",
     [](SystemFaults&, cwbSV_ErrHandle error) {
         cwbDQ_QueueHandle opened = 0;
         const unsigned result = cwbDQ_Open("FAXQ", "KWVD", "KWVDSYS", &opened, error);
         cwbDQ_Close(opened);
         return result;
     }},
    {"DataQueueWrite",
     [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbDQ_Write(test.queue, test.data, true, error); }},
    {"DataQueueRead",
     [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbDQ_Read(test.queue, test.data, 0, error); }},
    {"DataQueueClear", [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbDQ_Clear(test.queue, error); }},
    {"ConnectionStart",
     [](SystemFaults& test, cwbSV_ErrHandle error) {
         cwbRC_SysHandle started = 0;
         const unsigned result = cwbRC_StartSysEx(test.system, &started, error);
         cwbRC_StopSys(started);
         return result;
     }},
    {"CommandRun",
     [](SystemFaults& test, cwbSV_ErrHandle error) { return cwbRC_RunCmd(test.connection, "ADDLIBLE KWVD", error); }},
    {"SignOn",
     [](SystemFaults&, cwbSV_ErrHandle error) {
         cwbSY_SecurityHandle security = 0;
         cwbSY_CreateSecurityObj(&security);
         unsigned result = cwbSY_SetSys(security, "KWVDSYS");
         if (result == kCwbOk)
             result = cwbSY_Logon(security, error);
         cwbSY_DeleteSecurityObj(security);
         return result;
     }},
};

INSTANTIATE_TEST_SUITE_P(Calls, SystemFaults, ::testing::ValuesIn(kCalls), NamedByRow);

TEST_F(EmulatedHost, AnInjectedFaultComesBeforeTheSystemsOwn)
{
    HostSystem away = System(kSystem);
    away.reachable = false;
    Add(away);
    ASSERT_TRUE(SetInjectedFault("cwbOBJ_CreateListHandle", kCwbStoreError, "KWV4001", "Injected.", true));
    const cwbSV_ErrHandle error = NewErrorHandle();
    cwbOBJ_ListHandle list = 0;
    EXPECT_EQ(cwbOBJ_CreateListHandle("KWVDSYS", kCwbObjListSplF, &list, error), kCwbStoreError);
    EXPECT_EQ(cwbOBJ_CreateListHandle("KWVDSYS", kCwbObjListSplF, &list, error), kCwbSystemUnreachable);
    EXPECT_EQ(Messages(error),
              (std::vector<std::string>{"KWV4001: Injected.", "KWV1003: System KWVDSYS cannot be reached."}));
    // A name no system has is the call's own look-up to refuse.
    EXPECT_EQ(cwbOBJ_CreateListHandle("NOSYS", kCwbObjListSplF, &list, 0), kCwbUnknownSystem);
    ClearInjectedFaults();
}

} // namespace
