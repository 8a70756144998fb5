// A library that passes for libtiff by its first entry point only: the core
// must refuse it whole rather than call through the entries it lacks.

extern "C" __attribute__((visibility("default"))) void* TIFFOpen(const char*, const char*)
{
    return nullptr;
}
