/* Preloaded into the program by the end-to-end tests (LD_PRELOAD): the program's first window
 * move reaches the X server two seconds late, as it may on a loaded machine, so a test that
 * takes the window's first place for its last one clicks beside it.
 *
 * The first XMoveWindow, XMoveResizeWindow or XConfigureWindow with a place (glfwSetWindowPos
 * calls XMoveWindow) returns at once; a thread makes the move later on an X connection of its
 * own, since the program's connection is not for other threads. Every later call goes through. */
#define _GNU_SOURCE
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define LATE_MOVE_NOTICE "late_window_move: the first window move reaches the server 2 s late"

enum
{
    DELAY_SECONDS = 2
};

typedef int (*ConfigureWindowFunction)(Display*, Window, unsigned int, XWindowChanges*);

struct LateMove
{
    char* displayName;
    Window window;
    unsigned int mask;
    XWindowChanges changes;
};

static atomic_flag firstMoveTaken = ATOMIC_FLAG_INIT;

static ConfigureWindowFunction realConfigureWindow(void)
{
    /* Copied, not cast: ISO C has no conversion from an object pointer to a function pointer. */
    void* const symbol = dlsym(RTLD_NEXT, "XConfigureWindow");
    ConfigureWindowFunction function;
    memcpy(&function, &symbol, sizeof function);
    return function;
}

static void* moveLater(void* argument)
{
    struct LateMove* move = argument;
    struct timespec left = {DELAY_SECONDS, 0};
    while (nanosleep(&left, &left) != 0) {
    }
    Display* display = XOpenDisplay(move->displayName);
    if (display) {
        realConfigureWindow()(display, move->window, move->mask, &move->changes);
        XSync(display, False);
        XCloseDisplay(display);
    }
    free(move->displayName);
    free(move);
    return NULL;
}

/* Whether this call is the first move, now on its way to the server later. */
static int deferredFirstMove(Display* display, Window window, unsigned int mask,
                             const XWindowChanges* changes)
{
    if (!(mask & (CWX | CWY)) || atomic_flag_test_and_set(&firstMoveTaken))
        return 0;
    struct LateMove* move = calloc(1, sizeof *move);
    if (!move)
        return 0;
    move->displayName = strdup(DisplayString(display));
    move->window = window;
    move->mask = mask;
    move->changes = *changes;
    pthread_t thread;
    if (!move->displayName || pthread_create(&thread, NULL, moveLater, move) != 0) {
        free(move->displayName);
        free(move);
        return 0;
    }
    pthread_detach(thread);
    /* The tests read this line: a run in which it is missing never had the late move. */
    fputs(LATE_MOVE_NOTICE "\n", stderr);
    return 1;
}

int XConfigureWindow(Display* display, Window window, unsigned int mask, XWindowChanges* changes)
{
    if (deferredFirstMove(display, window, mask, changes))
        return 1;
    return realConfigureWindow()(display, window, mask, changes);
}

int XMoveWindow(Display* display, Window window, int x, int y)
{
    XWindowChanges changes = {.x = x, .y = y};
    return XConfigureWindow(display, window, CWX | CWY, &changes);
}

int XMoveResizeWindow(Display* display, Window window, int x, int y, unsigned int width, unsigned int height)
{
    XWindowChanges changes = {.x = x, .y = y, .width = (int)width, .height = (int)height};
    return XConfigureWindow(display, window, CWX | CWY | CWWidth | CWHeight, &changes);
}
