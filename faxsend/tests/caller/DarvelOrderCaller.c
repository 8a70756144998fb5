/* darvel-order-caller: a program in C that calls GetFaxAddress twice where
   the first call leaves Qt bound to what made it:

     darvel-order-caller KEYNAME thread   first from a thread of its own,
                                          then from the main thread
     darvel-order-caller KEYNAME fork     first in this process, then in a
                                          child forked afterwards

   Output: "first=N", then "second=N" (or "second ended by signal N": the
   child is ended by SIGALRM after 20 seconds, should its call wait).
   Exit status 2 on a bad start. */

#define _POSIX_C_SOURCE 200809L

#include "faxsend/api/Darvel_Send.h"
#include "faxsend/tests/caller/LoadDarvel.h"

#include <dlfcn.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

static DarvelGetFaxAddress g_getFaxAddress;
static const char* g_key;
static int g_threadResult;

static void* CallFromThread(void* unused)
{
    (void)unused;
    g_threadResult = g_getFaxAddress(g_key);
    return NULL;
}

int main(int argc, char** argv)
{
    if (argc != 3 || (strcmp(argv[2], "thread") != 0 && strcmp(argv[2], "fork") != 0)) {
        fprintf(stderr, "usage: darvel-order-caller KEYNAME thread|fork\n");
        return 2;
    }
    void* darvel = LoadDarvel();
    if (darvel)
        *(void**)&g_getFaxAddress = dlsym(darvel, DARVEL_SEND_ENTRY);
    if (!g_getFaxAddress) {
        fprintf(stderr, "darvel-order-caller: %s\n", dlerror());
        return 2;
    }
    g_key = argv[1];
    setvbuf(stdout, NULL, _IONBF, 0);

    if (strcmp(argv[2], "thread") == 0) {
        pthread_t thread;
        if (pthread_create(&thread, NULL, CallFromThread, NULL) != 0 || pthread_join(thread, NULL) != 0)
            return 2;
        printf("first=%d\n", g_threadResult);
        printf("second=%d\n", g_getFaxAddress(g_key));
        return 0;
    }

    printf("first=%d\n", g_getFaxAddress(g_key));
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        alarm(20);
        printf("second=%d\n", g_getFaxAddress(g_key));
        fflush(stderr);
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0)
        return 2;
    if (WIFSIGNALED(status))
        printf("second ended by signal %d\n", WTERMSIG(status));
    return 0;
}
