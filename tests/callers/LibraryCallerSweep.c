/* library-caller-sweep: a program in C, as an outside caller writes it, that
   calls the entry points of one of our libraries while its other threads
   go on with their own business, and checks after every call that all of
   theirs is as they left it. The threads start before the first call and
   run through every call:

     env      changes and unsets variables of its own, every 200 us
     signals  installs handlers for SIGRTMIN..SIGRTMAX (its own or
              "ignore"), all of them first, then one at a time
     umask    changes the file mode mask
     locale   switches LC_MONETARY and LC_TIME between "C" and "C.utf8"
              (named so, as no environment names a locale: Qt's start
              sets the environment's, and a test runs with LANG=C.UTF-8);
              it holds still while the first call starts Qt
     files    opens files and closes some again, keeping a dozen open

   After each call the threads stop between two steps, and the process is
   compared with what each thread last did: a variable, handler, mask,
   locale category or open file that is not so is told as lost. Then every
   signal the thread handles is raised: a handler put back to the default
   would end the process by the caller's own signal.

     library-caller-sweep LIBRARY ENTRY CALLS FOLDER

   LIBRARY is darvel, merrow or kelpin; ENTRY an entry point of it, or
   "all" for every entry in turn; CALLS how many times each is called.
   FOLDER is where the files thread makes its files. The threads' choices
   come from the seed in $KWVD_CALLER_SWEEP_SEED (else the clock), printed
   first so a failing run can be replayed.

   Output: "seed=N", then per call "call K ENTRY: kept" or one line
   "call K ENTRY: lost KIND: WHAT" per loss, then "survived". Exit status 0
   when nothing was lost, 1 when something was, 2 on a bad start. */

#define _GNU_SOURCE /* SIGRTMIN as a value, RTLD flags */

#include "faxsend/api/Darvel_Send.h"
#include "installer/InstallerVariableBlock.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <uchar.h>
#include <unistd.h>

#define MERROW_LIBRARY "libMerrow2.so"
#define VARIABLES 16
#define OPEN_FILES 12
#define MAX_SIGNALS 64

/* ---- the threads and what each last did ---------------------------- */

enum Kind {
    kEnv,
    kSignals,
    kUmask,
    kLocale,
    kFiles,
    kKinds
};
static const char* const kKindNames[kKinds] = {"env", "signals", "umask", "locale", "files"};

struct Worker
{
    pthread_t thread;
    unsigned random;
    atomic_long pausedAt; /* the pause it waits in */
    atomic_long steps;
};

static struct Worker g_workers[kKinds];
static atomic_int g_pause;
static atomic_long g_pauseNumber;
static atomic_int g_stop;
/* Set while the first call runs: that call starts Qt, which sets every
   locale category from the environment, and the library puts back what it
   read just before. A category another thread sets in between cannot be
   told from Qt's own setting, so the locale thread holds still then and
   the first call is judged on putting the caller's locale back. */
static atomic_int g_holdLocale;
static const char* g_folder;

/* env */
static char g_expectedValue[VARIABLES][32];
static int g_expectedSet[VARIABLES];
/* signals */
static int g_signalCount;
enum SignalState {
    kDefault,
    kHandled,
    kIgnored
};
static int g_expectedSignal[MAX_SIGNALS];
static atomic_int g_handled[MAX_SIGNALS];
/* umask */
static mode_t g_expectedMask;
/* locale */
static const char* g_localeNames[2] = {"C", "C.utf8"};
static int g_expectedMonetary;
static int g_expectedTime;
/* files */
static int g_openFile[OPEN_FILES];
static ino_t g_openInode[OPEN_FILES];
static int g_openCloexec[OPEN_FILES];
static long g_filesMade;

static unsigned Next(unsigned* state)
{
    *state = *state * 1103515245u + 12345u;
    return (*state >> 8) & 0xFFFFFF;
}

static void Pace(long microseconds)
{
    struct timespec pause = {0, microseconds * 1000};
    nanosleep(&pause, NULL);
}

static void OnRealtimeSignal(int signal)
{
    const int index = signal - SIGRTMIN;
    if (index >= 0 && index < MAX_SIGNALS)
        atomic_fetch_add(&g_handled[index], 1);
}

/* The first half of the variables only change their values; one of the
   second half may also be unset, once, and then stays unset. Making a
   variable again may move the environment's table under a getenv of
   another thread, which no caller can do safely (setenv is not safe
   against getenv), so the thread never does. */
static void EnvStep(struct Worker* self, long step)
{
    const int variable = (int)(Next(&self->random) % VARIABLES);
    char name[32];
    snprintf(name, sizeof name, "SWEEP_CALLER_VAR_%d", variable);
    if (!g_expectedSet[variable])
        return;
    if (variable >= VARIABLES / 2 && Next(&self->random) % 8 == 0) {
        unsetenv(name);
        g_expectedSet[variable] = 0;
        return;
    }
    snprintf(g_expectedValue[variable], sizeof g_expectedValue[variable], "v%ld", step);
    setenv(name, g_expectedValue[variable], 1);
}

static void (*HandlerOf(int state))(int)
{
    return state == kHandled ? OnRealtimeSignal : state == kIgnored ? SIG_IGN : SIG_DFL;
}

static void InstallSignal(int index, int state)
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = HandlerOf(state);
    sigemptyset(&action.sa_mask);
    sigaction(SIGRTMIN + index, &action, NULL);
    g_expectedSignal[index] = state;
}

static void SignalsStep(struct Worker* self, long step)
{
    /* All of them first, in order, as a program setting itself up. */
    if (step < g_signalCount) {
        InstallSignal((int)step, kHandled);
        return;
    }
    InstallSignal((int)(Next(&self->random) % (unsigned)g_signalCount),
                  Next(&self->random) % 3 == 0 ? kIgnored : kHandled);
}

static const mode_t kMasks[] = {022, 027, 077, 002, 007};

static void UmaskStep(struct Worker* self, long step)
{
    (void)step;
    const mode_t mask = kMasks[Next(&self->random) % (sizeof kMasks / sizeof kMasks[0])];
    umask(mask);
    g_expectedMask = mask;
}

static void LocaleStep(struct Worker* self, long step)
{
    (void)step;
    const int which = (int)(Next(&self->random) % 2);
    const int name = (int)(Next(&self->random) % 2);
    if (atomic_load(&g_holdLocale))
        return;
    if (setlocale(which ? LC_TIME : LC_MONETARY, g_localeNames[name]) == NULL)
        return;
    if (which)
        g_expectedTime = name;
    else
        g_expectedMonetary = name;
}

static void FilesStep(struct Worker* self, long step)
{
    (void)step;
    const int slot = (int)(Next(&self->random) % OPEN_FILES);
    if (g_openFile[slot] >= 0) {
        close(g_openFile[slot]);
        g_openFile[slot] = -1;
    }
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s/caller-file-%d", g_folder, slot);
    unlink(path);
    const int cloexec = (int)(Next(&self->random) % 2);
    const int file = open(path, O_CREAT | O_RDWR | (cloexec ? O_CLOEXEC : 0), 0666);
    if (file < 0)
        return;
    struct stat made;
    if (fstat(file, &made) != 0) {
        close(file);
        return;
    }
    g_openFile[slot] = file;
    g_openInode[slot] = made.st_ino;
    g_openCloexec[slot] = cloexec;
    ++g_filesMade;
}

typedef void (*StepFunction)(struct Worker* self, long step);
static const StepFunction kSteps[kKinds] = {EnvStep, SignalsStep, UmaskStep, LocaleStep, FilesStep};
static const long kPace[kKinds] = {200, 100, 300, 500, 300};

static void* Work(void* argument)
{
    struct Worker* self = argument;
    const int kind = (int)(self - g_workers);
    long step = 0;
    while (!atomic_load(&g_stop)) {
        if (atomic_load(&g_pause)) {
            while (atomic_load(&g_pause) && !atomic_load(&g_stop)) {
                atomic_store(&self->pausedAt, atomic_load(&g_pauseNumber));
                Pace(50);
            }
            continue;
        }
        kSteps[kind](self, step++);
        atomic_store(&self->steps, step);
        Pace(kPace[kind]);
    }
    return NULL;
}

/* Every thread between two steps, so what each last did is what should
   hold. Bounded: the name of a thread that never gets there, else NULL. */
static const char* PauseWorkers(void)
{
    const long number = atomic_fetch_add(&g_pauseNumber, 1) + 1;
    atomic_store(&g_pause, 1);
    int late = 0;
    for (int waited = 0; waited < 200000; ++waited) {
        late = -1;
        for (int kind = 0; kind < kKinds && late < 0; ++kind) {
            if (atomic_load(&g_workers[kind].pausedAt) != number)
                late = kind;
        }
        if (late < 0)
            return NULL;
        Pace(50);
    }
    return kKindNames[late];
}

static void ResumeWorkers(void)
{
    atomic_store(&g_pause, 0);
}

static void WaitForSteps(long steps)
{
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int waited = 0; atomic_load(&g_workers[kind].steps) < steps && waited < 100000; ++waited)
            Pace(50);
    }
}

/* ---- the checks ------------------------------------------------------ */

static long ProcessUmask(void)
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

static int Check(long call, const char* entry)
{
    int lost = 0;
    int variables = 0;
    for (int variable = 0; variable < VARIABLES; ++variable) {
        char name[32];
        snprintf(name, sizeof name, "SWEEP_CALLER_VAR_%d", variable);
        const char* now = getenv(name);
        if (g_expectedSet[variable] ? (now == NULL || strcmp(now, g_expectedValue[variable]) != 0) : now != NULL)
            ++variables;
    }
    if (variables) {
        printf("call %ld %s: lost env: %d of %d variables\n", call, entry, variables, VARIABLES);
        ++lost;
    }
    int handlers = 0;
    for (int index = 0; index < g_signalCount; ++index) {
        struct sigaction now;
        if (sigaction(SIGRTMIN + index, NULL, &now) != 0 || now.sa_handler != HandlerOf(g_expectedSignal[index]))
            ++handlers;
    }
    if (handlers) {
        printf("call %ld %s: lost signals: %d of %d handlers\n", call, entry, handlers, g_signalCount);
        ++lost;
    }
    const long mask = ProcessUmask();
    if (mask != (long)g_expectedMask) {
        printf("call %ld %s: lost umask: %03lo, set %03o\n", call, entry, mask, (unsigned)g_expectedMask);
        ++lost;
    }
    const char* monetary = setlocale(LC_MONETARY, NULL);
    const char* timeName = setlocale(LC_TIME, NULL);
    if (!monetary || strcmp(monetary, g_localeNames[g_expectedMonetary]) != 0 || !timeName
        || strcmp(timeName, g_localeNames[g_expectedTime]) != 0) {
        printf("call %ld %s: lost locale: LC_MONETARY %s (set %s), LC_TIME %s (set %s)\n", call, entry,
               monetary ? monetary : "?", g_localeNames[g_expectedMonetary], timeName ? timeName : "?",
               g_localeNames[g_expectedTime]);
        ++lost;
    }
    int files = 0;
    for (int slot = 0; slot < OPEN_FILES; ++slot) {
        if (g_openFile[slot] < 0)
            continue;
        struct stat now;
        const int flags = fcntl(g_openFile[slot], F_GETFD);
        if (fstat(g_openFile[slot], &now) != 0 || now.st_ino != g_openInode[slot] || flags < 0
            || ((flags & FD_CLOEXEC) != 0) != g_openCloexec[slot])
            ++files;
    }
    if (files) {
        printf("call %ld %s: lost files: %d open files changed\n", call, entry, files);
        ++lost;
    }
    /* The thread's own signals, raised: a handler lost to the default ends
       the process here. */
    for (int index = 0; index < g_signalCount; ++index) {
        if (g_expectedSignal[index] == kHandled)
            raise(SIGRTMIN + index);
    }
    if (!lost)
        printf("call %ld %s: kept\n", call, entry);
    return lost;
}

/* What a call lost, set again as the threads last left it, so that each
   call is judged on its own. A variable made again here may move the
   environment's table, so only after a loss. */
static void SetAgain(void)
{
    for (int variable = 0; variable < VARIABLES; ++variable) {
        char name[32];
        snprintf(name, sizeof name, "SWEEP_CALLER_VAR_%d", variable);
        if (g_expectedSet[variable])
            setenv(name, g_expectedValue[variable], 1);
        else
            unsetenv(name);
    }
    for (int index = 0; index < g_signalCount; ++index)
        InstallSignal(index, g_expectedSignal[index]);
    umask(g_expectedMask);
    setlocale(LC_MONETARY, g_localeNames[g_expectedMonetary]);
    setlocale(LC_TIME, g_localeNames[g_expectedTime]);
}

/* ---- the libraries --------------------------------------------------- */

static void* Load(const char* fileName)
{
    const char* folder = getenv("KWVD_LIBRARY_PATH");
    char path[PATH_MAX];
    if (folder && *folder && snprintf(path, sizeof path, "%s/%s", folder, fileName) < (int)sizeof path) {
        void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (library)
            return library;
    }
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

typedef void (*CallFunction)(void* entry);

struct Entry
{
    const char* name;
    CallFunction call;
    void* address;
};

static void CallDarvel(void* entry)
{
    DarvelGetFaxAddress getFaxAddress;
    *(void**)&getFaxAddress = entry;
    getFaxAddress("SweepCaller");
}

/* Merrow2's records as published: an identity is 130 UTF-16 units; string
   objects are the library's, so from C only null is given. */
typedef int (*CreateSpooledFileListProc)(const char16_t*, char16_t*, char16_t*, void**, int);
typedef int (*CreateSpooledFileList2Proc)(const char16_t*, char16_t*, char16_t*, void**, int, int*, int);
typedef void (*DestroySpooledFileListProc)(void**);
typedef int (*ExportSpooledFileProc)(const void*, char16_t*, void**, int*, int, int);
typedef int (*CallRemoteProgramProc)(const void*, const void*, const void*);
typedef int (*CallCRTWVDProc)(void*);
typedef void* (*CreateTranslatorProc)(const void*);

static void* g_merrow;

static void CallCreateSpooledFileList(void* entry)
{
    CreateSpooledFileListProc call;
    *(void**)&call = entry;
    static const char16_t system[] = u"SWEEPSYS";
    char16_t queue[11] = u"QPRINT";
    char16_t library[11] = u"KWVD";
    void* pages = NULL;
    call(system, queue, library, &pages, 5);
    DestroySpooledFileListProc destroy;
    *(void**)&destroy = dlsym(g_merrow, "DestroySpooledFileList");
    if (destroy)
        destroy(&pages);
}

static void CallCreateSpooledFileList2(void* entry)
{
    CreateSpooledFileList2Proc call;
    *(void**)&call = entry;
    static const char16_t system[] = u"SWEEPSYS";
    char16_t filter[130] = u"QPRINT";
    char16_t selected[130] = {0};
    int ccsid = 37;
    void* pages = NULL;
    call(system, filter, selected, &pages, 5, &ccsid, 0);
    DestroySpooledFileListProc destroy;
    *(void**)&destroy = dlsym(g_merrow, "DestroySpooledFileList");
    if (destroy)
        destroy(&pages);
}

static void CallDestroySpooledFileList(void* entry)
{
    DestroySpooledFileListProc call;
    *(void**)&call = entry;
    void* pages = NULL;
    call(&pages);
}

static void CallExportSpooledFile(void* entry)
{
    ExportSpooledFileProc call;
    *(void**)&call = entry;
    call(NULL, NULL, NULL, NULL, 0, 0);
}

static void CallCallRemoteProgram(void* entry)
{
    CallRemoteProgramProc call;
    *(void**)&call = entry;
    call(NULL, NULL, NULL);
}

static void CallCallCRTWVD(void* entry)
{
    CallCRTWVDProc call;
    *(void**)&call = entry;
    call(NULL);
}

static void CallCreateTranslator(void* entry)
{
    CreateTranslatorProc call;
    *(void**)&call = entry;
    /* A translator made from null is not deleted: its destructor is a C++
       virtual, out of a C caller's reach. */
    call(NULL);
}

/* Kelpin's block as an installer lays it out, with the inputs every export
   reads; their values only have to be plausible. */
enum {
    kCapacity = 32,
    kNameWidth = 32,
    kValueWidth = 260
};
static char g_names[kCapacity * kNameWidth];
static char g_values[kCapacity * kValueWidth];
static char g_parameter[] = "SWEEPFLR";
static InstallerVariableBlock g_block;

static void AddVariable(const char* name, const char* value)
{
    snprintf(g_names + g_block.count * kNameWidth, kNameWidth, "%%%s%%", name);
    snprintf(g_values + g_block.count * kValueWidth, kValueWidth, "%s", value);
    ++g_block.count;
}

static void ResetBlock(void)
{
    memset(&g_block, 0, sizeof g_block);
    memset(g_names, 0, sizeof g_names);
    memset(g_values, 0, sizeof g_values);
    g_block.capacity = kCapacity;
    g_block.nameSlotWidth = kNameWidth;
    g_block.valueSlotWidth = kValueWidth;
    g_block.names = g_names;
    g_block.values = g_values;
    g_block.parameter = g_parameter;
    AddVariable("DRIVER_NAME", "Sweep Driver");
    AddVariable("DRIVER_SRCFILE", "sweep.ppd");
    AddVariable("PRINTER_PATH", g_folder);
    AddVariable("PRINT_PORT", "IBM_AS400:");
    AddVariable("PRINTER_NAME", "Sweep Driver");
    AddVariable("MON_NAME", "Sweep Monitor");
    AddVariable("MON_SRCFILE", "sweepmon.so");
    AddVariable("SYSTEM_NAME", "SWEEPSYS");
    AddVariable("LIBRARY", "KWVD");
    AddVariable("SPLIT_PATH", "C:\\Program Files\\X");
    AddVariable("SPECIALFLR", "AppData");
}

static void CallKelpin(void* entry)
{
    KelpinExport call;
    *(void**)&call = entry;
    ResetBlock();
    call(&g_block);
}

static const char* const kMerrowEntries[] = {"CreateSpooledFileList",  "CreateSpooledFileList2",
                                             "DestroySpooledFileList", "ExportSpooledFile",
                                             "CallRemoteProgram",      "CallCRTWVD",
                                             "CreateTranslator"};
static const CallFunction kMerrowCalls[] = {CallCreateSpooledFileList,  CallCreateSpooledFileList2,
                                            CallDestroySpooledFileList, CallExportSpooledFile,
                                            CallCallRemoteProgram,      CallCallCRTWVD,
                                            CallCreateTranslator};
static const char* const kKelpinEntries[] = {
    "GetPDriverDirectory", "AddPDriver",     "AddPDriver2",          "DeletePDriver2", "AddPMonitor",
    "DeletePMonitor",      "GetAS400Info",   "GetPrimarySystemName", "CheckLibrary",   "SplitPath",
    "GetOSVersion",        "DeletePDriver3", "GetSpecialFolder"};

#define MAX_ENTRIES 16

static int FindEntries(const char* libraryName, const char* wanted, struct Entry* entries)
{
    int count = 0;
    if (strcmp(libraryName, "darvel") == 0) {
        void* library = Load(DARVEL_SEND_LIBRARY);
        if (!library)
            return -1;
        entries[count++] = (struct Entry){DARVEL_SEND_ENTRY, CallDarvel, dlsym(library, DARVEL_SEND_ENTRY)};
    } else if (strcmp(libraryName, "merrow") == 0) {
        g_merrow = Load(MERROW_LIBRARY);
        if (!g_merrow)
            return -1;
        for (size_t i = 0; i < sizeof kMerrowEntries / sizeof kMerrowEntries[0]; ++i)
            entries[count++] = (struct Entry){kMerrowEntries[i], kMerrowCalls[i], dlsym(g_merrow, kMerrowEntries[i])};
    } else if (strcmp(libraryName, "kelpin") == 0) {
        void* library = Load(KELPIN_LIBRARY);
        if (!library)
            return -1;
        for (size_t i = 0; i < sizeof kKelpinEntries / sizeof kKelpinEntries[0]; ++i)
            entries[count++] = (struct Entry){kKelpinEntries[i], CallKelpin, dlsym(library, kKelpinEntries[i])};
    } else {
        return -1;
    }
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (!entries[i].address)
            return -1;
        if (strcmp(wanted, "all") == 0 || strcmp(wanted, entries[i].name) == 0)
            entries[kept++] = entries[i];
    }
    return kept;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: library-caller-sweep darvel|merrow|kelpin ENTRY|all CALLS FOLDER\n");
        return 2;
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    g_folder = argv[4];
    struct Entry entries[MAX_ENTRIES];
    const int entryCount = FindEntries(argv[1], argv[2], entries);
    if (entryCount <= 0) {
        fprintf(stderr, "library-caller-sweep: %s: no entry %s (%s)\n", argv[1], argv[2], dlerror());
        return 2;
    }
    const long calls = strtol(argv[3], NULL, 10);
    const char* seedText = getenv("KWVD_CALLER_SWEEP_SEED");
    const unsigned seed = seedText && *seedText ? (unsigned)strtoul(seedText, NULL, 10) : (unsigned)time(NULL);
    printf("seed=%u\n", seed);
    if (setlocale(LC_MONETARY, g_localeNames[1]) == NULL)
        g_localeNames[1] = "C";
    setlocale(LC_MONETARY, "C");
    setlocale(LC_TIME, "C");

    g_signalCount = SIGRTMAX - SIGRTMIN + 1;
    if (g_signalCount > MAX_SIGNALS)
        g_signalCount = MAX_SIGNALS;
    /* Every variable of the thread is made before any thread runs (see
       EnvStep). */
    for (int variable = 0; variable < VARIABLES; ++variable) {
        char name[32];
        snprintf(name, sizeof name, "SWEEP_CALLER_VAR_%d", variable);
        snprintf(g_expectedValue[variable], sizeof g_expectedValue[variable], "start");
        setenv(name, g_expectedValue[variable], 1);
        g_expectedSet[variable] = 1;
    }
    g_expectedMask = 022;
    umask(g_expectedMask);
    for (int slot = 0; slot < OPEN_FILES; ++slot)
        g_openFile[slot] = -1;
    for (int kind = 0; kind < kKinds; ++kind) {
        g_workers[kind].random = seed * 2654435761u + (unsigned)kind * 40503u + 1u;
        if (pthread_create(&g_workers[kind].thread, NULL, Work, &g_workers[kind]) != 0)
            return 2;
    }
    /* The threads are at work before the first call; the signals thread
       is partway through setting itself up. */
    WaitForSteps(4);

    int lost = 0;
    long call = 0;
    for (int entry = 0; entry < entryCount; ++entry) {
        for (long round = 0; round < calls; ++round) {
            if (call == 0) {
                atomic_store(&g_holdLocale, 1);
                /* Every thread between two steps: no locale step is left
                   under way. */
                (void)PauseWorkers();
                ResumeWorkers();
            }
            entries[entry].call(entries[entry].address);
            atomic_store(&g_holdLocale, 0);
            ++call;
            const char* late = PauseWorkers();
            if (late) {
                printf("call %ld %s: the %s thread did not stop between its steps\n", call, entries[entry].name, late);
                return 1;
            }
            const int lostNow = Check(call, entries[entry].name);
            if (lostNow)
                SetAgain();
            lost += lostNow;
            ResumeWorkers();
        }
    }
    atomic_store(&g_stop, 1);
    for (int kind = 0; kind < kKinds; ++kind)
        pthread_join(g_workers[kind].thread, NULL);
    printf("survived\n");
    return lost ? 1 : 0;
}
