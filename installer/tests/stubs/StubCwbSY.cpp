// A security group without the sign-on: libCWBSY.so with only its security
// object functions.

extern "C" __attribute__((visibility("default"))) unsigned cwbSY_CreateSecurityObj(unsigned long* security)
{
    *security = 1;
    return 0;
}

extern "C" __attribute__((visibility("default"))) unsigned cwbSY_DeleteSecurityObj(unsigned long)
{
    return 0;
}
