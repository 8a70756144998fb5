#include "installer/HostSystem.h"

#include "installer/ClientAccessLibrary.h"

#include "platform/clientaccess/Security.h"
#include "platform/clientaccess/Systems.h"

namespace kwvd::installer {

namespace {

bool Failed(std::string* error, const char* text)
{
    *error = text;
    return false;
}

} // namespace

bool GetDefaultSystemName(std::string* systemName, std::string* error)
{
    const ClientAccessLibrary service("CWBSV");
    if (!service.Loaded())
        return Failed(error,
                      "GetSystemName:- Failed to load Client Access DLL CWBSV.DLL\nEnsure Client Access is installed");
    const ClientAccessLibrary systems("CWBCO");
    if (!systems.Loaded())
        return Failed(error,
                      "GetSystemName:- Failed to load Client Access DLL CWBCO.DLL\nEnsure Client Access is installed");

    decltype(cwbSV_CreateErrHandle)* createErrHandle = nullptr;
    decltype(cwbSV_DeleteErrHandle)* deleteErrHandle = nullptr;
    if (!service.Bind("cwbSV_CreateErrHandle", &createErrHandle)
        || !service.Bind("cwbSV_DeleteErrHandle", &deleteErrHandle))
        return Failed(error, "GetSystemName:- Failed to gain access to Client Access DLL CWBSV.DLL");
    decltype(cwbCO_CreateSysListHandle)* createList = nullptr;
    decltype(cwbCO_DeleteSysListHandle)* deleteList = nullptr;
    decltype(cwbCO_GetSysListSize)* listSize = nullptr;
    decltype(cwbCO_GetDefaultSysName)* defaultName = nullptr;
    if (!systems.Bind("cwbCO_CreateSysListHandle", &createList)
        || !systems.Bind("cwbCO_DeleteSysListHandle", &deleteList) || !systems.Bind("cwbCO_GetSysListSize", &listSize)
        || !systems.Bind("cwbCO_GetDefaultSysName", &defaultName))
        return Failed(error, "GetSystemName:- Failed to gain access to Client Access DLL CWBCO.DLL");

    cwbSV_ErrHandle errorHandle = 0;
    if (createErrHandle(&errorHandle) != 0)
        return Failed(error, "GetSystemName:- Failed to create Error Handle");
    const char* failure = nullptr;
    cwbCO_SysListHandle list = 0;
    char name[256] = {};
    if (createList(&list, errorHandle) != 0) {
        failure = "GetSystemName:- Failed to get system list handle";
    } else {
        unsigned long size = 0;
        unsigned long needed = 0;
        if (listSize(list, &size) != 0)
            failure = "GetSystemName:- Failed to get system list size";
        else if (size == 0)
            failure = "GetSystemName:- No systems configured";
        else if (defaultName(name, 255, &needed, errorHandle) != 0)
            failure = "GetSystemName:- Failed to get default system name";
        deleteList(list);
    }
    deleteErrHandle(errorHandle);
    if (failure)
        return Failed(error, failure);
    name[255] = '\0';
    *systemName = name;
    return true;
}

bool SignOnToHost(const std::string& systemName, std::string* error)
{
    const ClientAccessLibrary security("CWBSY");
    if (!security.Loaded())
        return Failed(error,
                      "SignOntoAS400:- Failed to load Client Access DLL CWBSY.DLL\nEnsure Client Access is installed");
    decltype(cwbSY_CreateSecurityObj)* create = nullptr;
    decltype(cwbSY_SetSys)* setSystem = nullptr;
    decltype(cwbSY_Logon)* logon = nullptr;
    decltype(cwbSY_DeleteSecurityObj)* destroy = nullptr;
    if (!security.Bind("cwbSY_CreateSecurityObj", &create) || !security.Bind("cwbSY_SetSys", &setSystem)
        || !security.Bind("cwbSY_Logon", &logon) || !security.Bind("cwbSY_DeleteSecurityObj", &destroy))
        return Failed(error, "SignOntoAS400:- Failed to gain access to Client Access DLL CWBSY.DLL");

    cwbSY_SecurityHandle handle = 0;
    if (create(&handle) != 0)
        return Failed(error, "SignOntoAS400:- Failed to create Security Handle");
    const char* failure = nullptr;
    if (setSystem(handle, systemName.c_str()) != 0)
        failure = "SignOntoAS400:- Failed to set system name";
    else if (logon(handle, 0) != 0)
        failure = "SignOntoAS400:- Failed to create Logon to AS/400";
    // The object goes on every path, so that a failed sign-on leaves none behind.
    if (destroy(handle) != 0 && !failure)
        failure = "SignOntoAS400:- Failed to delete Security Handle";
    return failure ? Failed(error, failure) : true;
}

std::string GetCurrentUserId(const std::string& systemName)
{
    const ClientAccessLibrary systems("CWBCO");
    decltype(cwbCO_GetUserID)* getUserId = nullptr;
    if (!systems.Loaded() || !systems.Bind("cwbCO_GetUserID", &getUserId))
        return {};
    char user[11] = {};
    unsigned long length = sizeof user;
    if (getUserId(systemName.c_str(), user, 1, &length) != 0)
        return {};
    user[10] = '\0';
    return user;
}

} // namespace kwvd::installer
