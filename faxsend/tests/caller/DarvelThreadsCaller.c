/* darvel-threads-caller: a program in C with two threads. The main thread
   calls GetFaxAddress COUNT times; meanwhile the other thread makes files
   (mode 0666, so only the file mode mask takes bits away) and sets a
   variable of its own again and again, checking after each file that the
   variable still holds what it set. The first call comes before the other
   thread starts.

     darvel-threads-caller KEYNAME FOLDER COUNT

   Output: "calls=N results=R files=F wider=W reverted=V": R calls gave 1,
   W files got more permission bits than the mask of 022 allows, V times the
   variable had lost the value the thread set. Exit status 2 on a bad start. */

#define _POSIX_C_SOURCE 200809L

#include "faxsend/api/Darvel_Send.h"
#include "faxsend/tests/caller/LoadDarvel.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define CALLER_MASK 022
#define MARK "DARVEL_OTHER_THREAD"

static atomic_int g_done;
static const char* g_folder;
static long g_files;
static long g_wider;
static long g_reverted;

static void* MakeFiles(void* unused)
{
    (void)unused;
    char path[PATH_MAX];
    char value[32];
    snprintf(path, sizeof path, "%s/made-by-the-other-thread", g_folder);
    for (long round = 0; !atomic_load(&g_done); ++round) {
        snprintf(value, sizeof value, "%ld", round);
        setenv(MARK, value, 1);
        unlink(path);
        const int file = open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (file < 0)
            continue;
        struct stat made;
        if (fstat(file, &made) == 0 && (made.st_mode & CALLER_MASK) != 0)
            ++g_wider;
        close(file);
        unlink(path);
        ++g_files;
        const char* now = getenv(MARK);
        if (!now || strcmp(now, value) != 0)
            ++g_reverted;
    }
    return NULL;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: darvel-threads-caller KEYNAME FOLDER COUNT\n");
        return 2;
    }
    void* darvel = LoadDarvel();
    DarvelGetFaxAddress getFaxAddress = NULL;
    if (darvel)
        *(void**)&getFaxAddress = dlsym(darvel, DARVEL_SEND_ENTRY);
    if (!getFaxAddress) {
        fprintf(stderr, "darvel-threads-caller: %s\n", dlerror());
        return 2;
    }
    g_folder = argv[2];
    const long count = strtol(argv[3], NULL, 10);
    umask(CALLER_MASK);
    setenv(MARK, "start", 1);

    long results = getFaxAddress(argv[1]);
    pthread_t other;
    if (pthread_create(&other, NULL, MakeFiles, NULL) != 0)
        return 2;
    for (long call = 1; call < count; ++call)
        results += getFaxAddress(argv[1]);
    atomic_store(&g_done, 1);
    pthread_join(other, NULL);
    printf("calls=%ld results=%ld files=%ld wider=%ld reverted=%ld\n", count, results, g_files, g_wider, g_reverted);
    return 0;
}
