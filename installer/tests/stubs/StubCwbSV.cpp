// A service group whose error handles cannot be made.

extern "C" __attribute__((visibility("default"))) unsigned cwbSV_CreateErrHandle(unsigned long*)
{
    return 6;
}

extern "C" __attribute__((visibility("default"))) unsigned cwbSV_DeleteErrHandle(unsigned long)
{
    return 6;
}
