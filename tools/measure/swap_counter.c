/* Counts the frames a GL program shows, for scripts/measure-window: loaded with LD_PRELOAD, it
 * wraps glXSwapBuffers (whether the program links it, looks it up through dlsym or asks
 * glXGetProcAddress for it, as SDL does)
 * and keeps "<first swap, CLOCK_REALTIME seconds> <swaps so far>" in the file $SWAP_COUNTER_FILE,
 * rewritten at most ten times a second. It changes nothing the program sees. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <sys/types.h>

typedef void (*SwapFn)(void*, unsigned long);
typedef void* (*DlsymFn)(void*, const char*);
typedef void* (*ProcFn)(const unsigned char*);

static SwapFn realSwap;
static DlsymFn realDlsym;
static ProcFn realProc, realProcArb;
static unsigned long long swaps;
static double firstSwap, lastWrite;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void Record(void) {
  const char* path = getenv("SWAP_COUNTER_FILE");
  if (!path) return;
  char line[96], temp[4096];
  const int n = snprintf(line, sizeof line, "%.6f %llu\n", firstSwap, swaps);
  // Written aside and renamed, so the script never reads a file cut short.
  if (snprintf(temp, sizeof temp, "%s.tmp", path) >= (int)sizeof temp) return;
  const int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const ssize_t written = write(fd, line, (size_t)n);
  close(fd);
  if (written == n) rename(temp, path);
}

static DlsymFn RealDlsym(void) {
  if (!realDlsym) realDlsym = (DlsymFn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
  if (!realDlsym) realDlsym = (DlsymFn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
  return realDlsym;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  if (!realSwap) {
    void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!gl) gl = dlopen("libGL.so.1", RTLD_LAZY);
    realSwap = (SwapFn)RealDlsym()(gl ? gl : RTLD_NEXT, "glXSwapBuffers");
  }
  if (realSwap) realSwap(display, drawable);
  const double now = Now();
  if (swaps++ == 0) firstSwap = now;
  if (swaps == 1 || now - lastWrite >= 0.1) {
    lastWrite = now;
    Record();
  }
}

static void* Proc(ProcFn real, const unsigned char* name) {
  if (strcmp((const char*)name, "glXSwapBuffers") == 0) return (void*)glXSwapBuffers;
  return real ? real(name) : NULL;
}

void* glXGetProcAddress(const unsigned char* name) {
  if (!realProc) realProc = (ProcFn)RealDlsym()(RTLD_NEXT, "glXGetProcAddress");
  return Proc(realProc, name);
}

void* glXGetProcAddressARB(const unsigned char* name) {
  if (!realProcArb) realProcArb = (ProcFn)RealDlsym()(RTLD_NEXT, "glXGetProcAddressARB");
  return Proc(realProcArb, name);
}

void* dlsym(void* handle, const char* name) {
  DlsymFn real = RealDlsym();
  if (strcmp(name, "glXSwapBuffers") == 0) {
    if (!realSwap && real) realSwap = (SwapFn)real(handle, name);
    return (void*)glXSwapBuffers;
  }
  if (strcmp(name, "glXGetProcAddress") == 0 || strcmp(name, "glXGetProcAddressARB") == 0) {
    void* found = real ? real(handle, name) : NULL;
    if (!found) return NULL;
    if (name[17] == 'A') {
      realProcArb = (ProcFn)found;
      return (void*)glXGetProcAddressARB;
    }
    realProc = (ProcFn)found;
    return (void*)glXGetProcAddress;
  }
  return real ? real(handle, name) : NULL;
}
