/* darvel-state-caller: a program outside the system, written in C, that
   calls GetFaxAddress and tells what of its own process state the call
   changed. Before the call it sets a state of its own: the "C" locale while
   the environment names another (as a C program that never calls setlocale
   with "" runs), a variable of its own, a handler for SIGUSR1 and SIGPIPE
   ignored, a file mode mask of 027 and FOLDER as its current folder.

     darvel-state-caller KEYNAME FOLDER [--wait]

   With --wait it goes on living after its report, as a caller does after
   the call, running no event loop of any kind, until its standard input
   closes.

   The library is looked for beside this program, then in $KWVD_LIBRARY_PATH.
   Output: "result=N", then "changed: WHAT" for each thing the call changed.
   Exit status 0 when the function was called, 2 otherwise. */

#define _DEFAULT_SOURCE /* NSIG */
#define _POSIX_C_SOURCE 200809L

#include "faxsend/api/Darvel_Send.h"

#include <dlfcn.h>
#include <limits.h>
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

/* The C library adds this flag to every handler it installs; the kernel's
   business, not the program's. */
#define LIBC_RESTORER_FLAG 0x04000000

struct State
{
    char locale[512];
    char number[32];
    char** environment;
    struct sigaction handlers[NSIG];
    int known[NSIG];
    char folder[PATH_MAX];
    mode_t mask;
};

static void OnUsr1(int signal)
{
    (void)signal;
}

static int CompareTexts(const void* a, const void* b)
{
    return strcmp(*(char* const*)a, *(char* const*)b);
}

static char** CopyEnvironment(void)
{
    size_t count = 0;
    while (environ[count])
        ++count;
    char** copy = calloc(count + 1, sizeof *copy);
    for (size_t i = 0; i < count; ++i)
        copy[i] = strdup(environ[i]);
    qsort(copy, count, sizeof *copy, CompareTexts);
    return copy;
}

static void FreeEnvironment(char** copy)
{
    for (char** text = copy; *text; ++text)
        free(*text);
    free(copy);
}

static int SameEnvironment(char** a, char** b)
{
    for (; *a && *b; ++a, ++b) {
        if (strcmp(*a, *b) != 0)
            return 0;
    }
    return *a == NULL && *b == NULL;
}

static void Take(struct State* state)
{
    snprintf(state->locale, sizeof state->locale, "%s", setlocale(LC_ALL, NULL));
    snprintf(state->number, sizeof state->number, "%.1f", 3.5);
    state->environment = CopyEnvironment();
    for (int signal = 1; signal < NSIG; ++signal)
        state->known[signal] = sigaction(signal, NULL, &state->handlers[signal]) == 0;
    if (!getcwd(state->folder, sizeof state->folder))
        state->folder[0] = '\0';
    state->mask = umask(0);
    umask(state->mask);
}

static void Compare(const struct State* before, const struct State* after)
{
    if (strcmp(before->locale, after->locale) != 0)
        printf("changed: locale %s -> %s\n", before->locale, after->locale);
    if (strcmp(before->number, after->number) != 0)
        printf("changed: number format %s -> %s\n", before->number, after->number);
    if (!SameEnvironment(before->environment, after->environment))
        printf("changed: environment\n");
    for (int signal = 1; signal < NSIG; ++signal) {
        if (before->known[signal] != after->known[signal]
            || (before->known[signal]
                && (before->handlers[signal].sa_handler != after->handlers[signal].sa_handler
                    || (before->handlers[signal].sa_flags & ~LIBC_RESTORER_FLAG)
                           != (after->handlers[signal].sa_flags & ~LIBC_RESTORER_FLAG))))
            printf("changed: handler of signal %d\n", signal);
    }
    if (strcmp(before->folder, after->folder) != 0)
        printf("changed: current folder %s -> %s\n", before->folder, after->folder);
    if (before->mask != after->mask)
        printf("changed: file mode mask %03o -> %03o\n", (unsigned)before->mask, (unsigned)after->mask);
}

static void* LoadDarvel(void)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        char* slash = strrchr(path, '/');
        if (slash && (size_t)(slash - path) + 1 + sizeof DARVEL_SEND_LIBRARY < sizeof path) {
            strcpy(slash + 1, DARVEL_SEND_LIBRARY);
            void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            if (library)
                return library;
        }
    }
    const char* folder = getenv("KWVD_LIBRARY_PATH");
    if (folder && *folder && snprintf(path, sizeof path, "%s/%s", folder, DARVEL_SEND_LIBRARY) < (int)sizeof path)
        return dlopen(path, RTLD_NOW | RTLD_LOCAL);
    return NULL;
}

int main(int argc, char** argv)
{
    const int wait = argc == 4 && strcmp(argv[3], "--wait") == 0;
    if (argc != 3 && !wait) {
        fprintf(stderr, "usage: darvel-state-caller KEYNAME FOLDER [--wait]\n");
        return 2;
    }
    void* darvel = LoadDarvel();
    if (!darvel) {
        fprintf(stderr, "darvel-state-caller: %s not loaded: %s\n", DARVEL_SEND_LIBRARY, dlerror());
        return 2;
    }
    DarvelGetFaxAddress getFaxAddress = NULL;
    *(void**)&getFaxAddress = dlsym(darvel, DARVEL_SEND_ENTRY);
    if (!getFaxAddress) {
        fprintf(stderr, "darvel-state-caller: no %s\n", DARVEL_SEND_ENTRY);
        return 2;
    }

    setlocale(LC_ALL, "C");
    setenv("DARVEL_CALLER_MARK", "kept", 1);
    struct sigaction usr1;
    memset(&usr1, 0, sizeof usr1);
    usr1.sa_handler = OnUsr1;
    sigaction(SIGUSR1, &usr1, NULL);
    signal(SIGPIPE, SIG_IGN);
    umask(027);
    if (chdir(argv[2]) != 0) {
        perror(argv[2]);
        return 2;
    }

    struct State before;
    struct State after;
    Take(&before);
    const int result = getFaxAddress(argv[1]);
    Take(&after);
    printf("result=%d\n", result);
    Compare(&before, &after);
    FreeEnvironment(before.environment);
    FreeEnvironment(after.environment);
    fflush(stdout);
    if (wait) {
        char line[256];
        while (fgets(line, sizeof line, stdin))
            ;
    }
    return 0;
}
