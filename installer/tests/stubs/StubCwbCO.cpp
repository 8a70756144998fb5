// A systems group without the default system: libCWBCO.so as an older or
// damaged installation of Client Access might have it. The list functions it
// has are never reached: the library is refused before any call.

extern "C" __attribute__((visibility("default"))) unsigned cwbCO_CreateSysListHandle(unsigned long*, unsigned long)
{
    return 6;
}

extern "C" __attribute__((visibility("default"))) unsigned cwbCO_DeleteSysListHandle(unsigned long)
{
    return 6;
}

extern "C" __attribute__((visibility("default"))) unsigned cwbCO_GetSysListSize(unsigned long, unsigned long*)
{
    return 6;
}
