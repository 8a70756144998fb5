/* merrow-c-caller: a program in C, without Qt, that loads the host access
   library by name and calls every entry point it can reach from C: first
   with null arguments, then the list requests for SYSTEM with buffers of
   its own. The records are declared here as their layout is published: a
   spooled-file identity is 130 UTF-16 units, a page list is the library's
   and only handed back to it.

     merrow-c-caller SYSTEM

   The library is looked for in $KWVD_LIBRARY_PATH, then by the system's
   search. Output: "NAME=RESULT" for each call, then "returned" once every
   call came back; a changed file mode mask is told as "changed: umask".
   Exit status 0 when every entry point was found, 2 otherwise. */

#define _POSIX_C_SOURCE 200809L

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <uchar.h>

#define MERROW_LIBRARY "libMerrow2.so"
#define IDENTITY_UNITS 130

typedef int (*CreateSpooledFileListProc)(const char16_t* system, char16_t* outputQueue, char16_t* outputQueueLibrary,
                                         void** pages, int maxPages);
typedef int (*CreateSpooledFileList2Proc)(const char16_t* system, char16_t* filter, char16_t* selected, void** pages,
                                          int maxPages, int* ccsid, int mode);
typedef void (*DestroySpooledFileListProc)(void** pages);
/* String objects are the library's; from C only null can be given. */
typedef int (*ExportSpooledFileProc)(const void* system, char16_t* identity, void** pages, int* pageSize, int ccsid,
                                     int mode);
typedef int (*CallRemoteProgramProc)(const void* system, const void* program, const void* parameters);
typedef int (*CallCRTWVDProc)(void* request);
typedef void* (*CreateTranslatorProc)(const void* system);

static void* Load(void)
{
    const char* folder = getenv("KWVD_LIBRARY_PATH");
    char path[4096];
    if (folder && *folder && snprintf(path, sizeof path, "%s/%s", folder, MERROW_LIBRARY) < (int)sizeof path) {
        void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (library)
            return library;
    }
    return dlopen(MERROW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
}

static void* Find(void* library, const char* name)
{
    void* entry = dlsym(library, name);
    if (!entry) {
        fprintf(stderr, "merrow-c-caller: no %s\n", name);
        exit(2);
    }
    return entry;
}

/* The mask as the kernel shows it, read without changing it. */
static long Umask(void)
{
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long mask = -1;
    while (status && fgets(line, sizeof line, status)) {
        if (strncmp(line, "Umask:", 6) == 0)
            mask = strtol(line + 6, NULL, 8);
    }
    if (status)
        fclose(status);
    return mask;
}

static void Copy(char16_t* to, const char* text)
{
    while (*text)
        *to++ = (char16_t)*text++;
    *to = 0;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: merrow-c-caller SYSTEM\n");
        return 2;
    }
    void* library = Load();
    if (!library) {
        fprintf(stderr, "merrow-c-caller: %s not loaded: %s\n", MERROW_LIBRARY, dlerror());
        return 2;
    }
    CreateSpooledFileListProc createList;
    CreateSpooledFileList2Proc createList2;
    DestroySpooledFileListProc destroyList;
    ExportSpooledFileProc exportFile;
    CallRemoteProgramProc callProgram;
    CallCRTWVDProc callCrtWvd;
    CreateTranslatorProc createTranslator;
    *(void**)&createList = Find(library, "CreateSpooledFileList");
    *(void**)&createList2 = Find(library, "CreateSpooledFileList2");
    *(void**)&destroyList = Find(library, "DestroySpooledFileList");
    *(void**)&exportFile = Find(library, "ExportSpooledFile");
    *(void**)&callProgram = Find(library, "CallRemoteProgram");
    *(void**)&callCrtWvd = Find(library, "CallCRTWVD");
    *(void**)&createTranslator = Find(library, "CreateTranslator");
    setvbuf(stdout, NULL, _IONBF, 0);
    const long mask = Umask();

    printf("CreateSpooledFileList2(null)=%d\n", createList2(NULL, NULL, NULL, NULL, 0, NULL, 0));
    printf("CreateSpooledFileList(null)=%d\n", createList(NULL, NULL, NULL, NULL, 0));
    printf("ExportSpooledFile(null)=%d\n", exportFile(NULL, NULL, NULL, NULL, 0, 0));
    printf("CallRemoteProgram(null)=%d\n", callProgram(NULL, NULL, NULL));
    printf("CallCRTWVD(null)=%d\n", callCrtWvd(NULL));
    printf("CreateTranslator(null)=%s\n", createTranslator(NULL) ? "object" : "null");
    destroyList(NULL);
    printf("DestroySpooledFileList(null)=done\n");

    char16_t system[64];
    Copy(system, argv[1]);
    char16_t filter[IDENTITY_UNITS];
    char16_t selected[IDENTITY_UNITS];
    memset(filter, 0, sizeof filter);
    memset(selected, 0, sizeof selected);
    Copy(filter, "QPRINT");
    int ccsid = 37;
    void* pages = NULL;
    printf("CreateSpooledFileList2(system)=%d\n", createList2(system, filter, selected, &pages, 10, &ccsid, 0));
    printf("pages=%s\n", pages ? "list" : "none");
    destroyList(&pages);
    printf("after destroy pages=%s\n", pages ? "list" : "none");

    char16_t queue[11];
    char16_t queueLibrary[11];
    Copy(queue, "QPRINT");
    Copy(queueLibrary, "KWVD");
    printf("CreateSpooledFileList(system)=%d\n", createList(system, queue, queueLibrary, &pages, 10));
    printf("pages=%s\n", pages ? "list" : "none");
    destroyList(&pages);

    if (Umask() != mask)
        printf("changed: umask\n");
    printf("returned\n");
    return 0;
}
