#pragma once
// The host access library's entry points as the model looks them up, through
// the host library of the designer services; without the library every name
// gives null.

// The entry point of the name as the type of hostaccess/api/EntryPoints.h,
// or null.
void* FindServerEntryPoint(const char* name);
template <class Proc>
Proc FindServerEntryPoint(const char* name)
{
    return reinterpret_cast<Proc>(FindServerEntryPoint(name));
}
