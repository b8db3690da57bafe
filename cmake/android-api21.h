/* Included first in every C++ file of the android32, arm32 and arm64 builds: C library
 * functions that glibc has and Android's has only after API 21 (the NDK build's APP_PLATFORM),
 * marked unavailable with the API level that brought them, so that a call the device build
 * would reject fails here. Programs that never ship (test harnesses, desktop tools) define
 * TOWERDEF_OFF_DEVICE and may call them. */
#ifndef TOWERDEF_ANDROID_API21_H
#define TOWERDEF_ANDROID_API21_H

#include <glob.h>
#include <ifaddrs.h>
#include <locale.h>
#include <pthread.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#ifndef TOWERDEF_OFF_DEVICE

#define TOWERDEF_AFTER_API21(level) \
    __attribute__((__unavailable__("Android has it from API " #level " on; the NDK build targets 21")))

#ifdef __cplusplus
extern "C" {
#endif

void* aligned_alloc(size_t, size_t) TOWERDEF_AFTER_API21(28);
void* reallocarray(void*, size_t, size_t) TOWERDEF_AFTER_API21(29);
int timespec_get(struct timespec*, int) TOWERDEF_AFTER_API21(29);
int getentropy(void*, size_t) TOWERDEF_AFTER_API21(28);
ssize_t getrandom(void*, size_t, unsigned int) TOWERDEF_AFTER_API21(28);
FILE* fmemopen(void*, size_t, const char*) TOWERDEF_AFTER_API21(23);
FILE* open_memstream(char**, size_t*) TOWERDEF_AFTER_API21(23);
int mkostemp(char*, int) TOWERDEF_AFTER_API21(23);
int lockf(int, int, off_t) TOWERDEF_AFTER_API21(24);
int syncfs(int) TOWERDEF_AFTER_API21(28);
int futimes(int, const struct timeval*) TOWERDEF_AFTER_API21(26);
int memfd_create(const char*, unsigned int) TOWERDEF_AFTER_API21(30);
int renameat2(int, const char*, int, const char*, unsigned int) TOWERDEF_AFTER_API21(30);
int pthread_getname_np(pthread_t, char*, size_t) TOWERDEF_AFTER_API21(26);
int pthread_barrier_init(pthread_barrier_t*, const pthread_barrierattr_t*, unsigned)
    TOWERDEF_AFTER_API21(24);
int pthread_spin_init(pthread_spinlock_t*, int) TOWERDEF_AFTER_API21(24);
int getifaddrs(struct ifaddrs**) TOWERDEF_AFTER_API21(24);
int glob(const char*, int, int (*)(const char*, int), glob_t*) TOWERDEF_AFTER_API21(28);
int posix_spawn(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                char* const[], char* const[]) TOWERDEF_AFTER_API21(28);

#ifdef __cplusplus
}
#endif

#undef TOWERDEF_AFTER_API21
#endif
#endif
