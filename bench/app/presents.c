// presents.so: preloaded into another app (LD_PRELOAD), it writes a line for
// every frame the app shows, in the file LUMO_PRESENTS names: the wall clock
// in ms when the present was asked for. It counts GLX and EGL buffer swaps
// and SDL2's presents (renderer and window surface), whichever the app uses.
//   cc -O2 -shared -fPIC -o presents.so presents.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

static void mark(void) {
  if (!out) {
    const char* path = getenv("LUMO_PRESENTS");
    if (!path || !(out = fopen(path, "a"))) return;
  }
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  fprintf(out, "%.3f\n", t.tv_sec * 1e3 + t.tv_nsec / 1e6);
  fflush(out);
}

#define FORWARD(ret, name, params, args)                         \
  ret name params {                                              \
    static ret(*real) params;                                    \
    if (!real) real = (ret(*) params)dlsym(RTLD_NEXT, #name);    \
    mark();                                                      \
    return real args;                                            \
  }
#define FORWARD_VOID(name, params, args)                         \
  void name params {                                             \
    static void(*real) params;                                   \
    if (!real) real = (void(*) params)dlsym(RTLD_NEXT, #name);   \
    mark();                                                      \
    real args;                                                   \
  }

FORWARD_VOID(glXSwapBuffers, (void* dpy, unsigned long drawable), (dpy, drawable))
FORWARD(unsigned, eglSwapBuffers, (void* dpy, void* surface), (dpy, surface))
FORWARD_VOID(SDL_RenderPresent, (void* renderer), (renderer))
FORWARD(int, SDL_UpdateWindowSurface, (void* window), (window))
FORWARD(int, SDL_UpdateWindowSurfaceRects, (void* window, const void* rects, int n), (window, rects, n))
