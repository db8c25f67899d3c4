/*
 * firstframe: starts a program on the X display and measures its window.
 *
 *   firstframe [options] -- PROGRAM [ARGS...]
 *
 * Start-up is the time from the exec of PROGRAM until its first top-level
 * window is mapped and shows drawn content: the tool watches the root
 * window for new children (SubstructureNotify), puts a DAMAGE object on each,
 * and after every damage reads the mapped window back (XGetImage) until the
 * picture holds more than one colour. Run it on a server with a black root
 * window (Xvfb -br) and no window manager, so that the window's unpainted
 * state is a single colour and the window is the client area itself
 * (--cycles alone may run under a window manager).
 *
 * Options:
 *   --idle MS          after the first frame, wait MS milliseconds, then
 *                      read the peak resident memory (VmHWM) of PROGRAM
 *   --about SECONDS    then press Alt+A in the window, wait for the next
 *                      top-level window (the About box) to show content,
 *                      let it settle, and watch it for SECONDS: the CPU
 *                      time PROGRAM uses, and how often the region given
 *                      by --region is repainted and visibly changes
 *   --region X,Y,W,H   the region of the About box to watch
 *   --cycles N         then open and close the About box N + 1 times
 *                      (Alt+A in the window, Alt+X in the box once it
 *                      shows content) and read the resident memory (VmRSS)
 *                      of PROGRAM after the first closing and after the
 *                      last: what N more boxes leave behind. Works with a
 *                      window manager too (the keys go to the client
 *                      windows inside its frames)
 *   --quit-key KEYSYM  end PROGRAM by pressing this key in its window
 *                      (e.g. Escape) instead of SIGTERM, and report its
 *                      exit status
 *   --timeout MS       give up when a stage takes longer (default 20000)
 *
 * Output: one "name=value" line per figure, on standard output.
 */
/* A feature-test macro, which must carry this reserved name. */
#define _GNU_SOURCE /* NOLINT(bugprone-reserved-identifier) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MAX_WINDOWS = 64 };

struct tracked {
    Window window;
    Damage damage;
    int mapped;
    int override_redirect;
};

static Display* dpy;
static int damage_event_base;
static struct tracked windows[MAX_WINDOWS];
static int window_count;
static pid_t child;

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ((double)ts.tv_sec * 1e3) + ((double)ts.tv_nsec / 1e6);
}

static void fail(const char* message) {
    fprintf(stderr, "firstframe: %s\n", message);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    exit(1);
}

/* Windows come and go while we look at them; a request on a window that is
 * already gone is not an error of ours. */
static int ignore_x_error(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static struct tracked* find_window(Window window) {
    for (int i = 0; i < window_count; ++i) {
        if (windows[i].window == window) {
            return &windows[i];
        }
    }
    return NULL;
}

static struct tracked* find_damage(Damage damage) {
    for (int i = 0; i < window_count; ++i) {
        if (windows[i].damage == damage) {
            return &windows[i];
        }
    }
    return NULL;
}

static void track(Window window) {
    if (find_window(window) || window_count == MAX_WINDOWS) {
        return;
    }
    struct tracked* t = &windows[window_count++];
    t->window = window;
    t->damage = XDamageCreate(dpy, window, XDamageReportRawRectangles);
    t->mapped = 0;
    t->override_redirect = 0;
}

/* A destroyed window's damage object went with it. */
static void untrack(Window window) {
    struct tracked* t = find_window(window);
    if (t) {
        *t = windows[--window_count];
    }
}

/* Whether an event takes a window off the root: destroyed, or put into a
 * window manager's frame. */
static int leaves_root(const XEvent* event) {
    const Window root = DefaultRootWindow(dpy);
    return (event->type == DestroyNotify && event->xdestroywindow.event == root) ||
           (event->type == ReparentNotify && event->xreparent.event == root &&
            event->xreparent.parent != root);
}

/* Reads a region of a window back; returns NULL when it cannot. */
static XImage* read_back(Window window, int x, int y, unsigned width, unsigned height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, window, &attributes) || attributes.map_state != IsViewable) {
        return NULL;
    }
    if (width == 0 || height == 0) {
        width = (unsigned)attributes.width;
        height = (unsigned)attributes.height;
    }
    return XGetImage(dpy, window, x, y, width, height, AllPlanes, ZPixmap);
}

static int has_content(Window window) {
    XImage* image = read_back(window, 0, 0, 0, 0);
    if (!image) {
        return 0;
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    int varied = 0;
    for (int y = 0; y < image->height && !varied; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (XGetPixel(image, x, y) != first) {
                varied = 1;
                break;
            }
        }
    }
    XDestroyImage(image);
    return varied;
}

static uint64_t region_hash(Window window, int x, int y, unsigned width, unsigned height) {
    XImage* image = read_back(window, x, y, width, height);
    if (!image) {
        return 0;
    }
    uint64_t hash = 1469598103934665603ULL; /* FNV-1a over the pixels */
    for (int row = 0; row < image->height; ++row) {
        for (int column = 0; column < image->width; ++column) {
            hash ^= XGetPixel(image, column, row);
            hash *= 1099511628211ULL;
        }
    }
    XDestroyImage(image);
    return hash;
}

/* Waits for an X event until the deadline; returns 0 on timeout. */
static int next_event(XEvent* event, double deadline) {
    while (!XPending(dpy)) {
        const double left = deadline - now_ms();
        if (left <= 0) {
            return 0;
        }
        struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&fd, 1, (int)left + 1);
    }
    XNextEvent(dpy, event);
    return 1;
}

static int has_wm_state(Window window) {
    static Atom wm_state = None;
    if (wm_state == None) {
        wm_state = XInternAtom(dpy, "WM_STATE", False);
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(dpy, window, wm_state, 0, 0, False, AnyPropertyType, &type, &format, &items,
                           &after, &data) != Success) {
        return 0;
    }
    if (data) {
        XFree(data);
    }
    return type != None;
}

/* The window carrying WM_STATE at or below a window, or None. */
static Window wm_state_window(Window window) {
    if (has_wm_state(window)) {
        return window;
    }
    Window root = None;
    Window parent = None;
    Window* children = NULL;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(dpy, window, &root, &parent, &children, &count)) {
        for (unsigned c = 0; c < count && found == None; ++c) {
            found = wm_state_window(children[c]);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

/* Handles the events that make a window known or mapped; returns the window
 * that has just shown content, or None. Windows in "ignore" are not
 * candidates (the main window, when waiting for the About box). */
static Window watch_for_content(XEvent* event, Window ignore) {
    Window candidate = None;
    if (event->type == CreateNotify && event->xcreatewindow.parent == DefaultRootWindow(dpy)) {
        track(event->xcreatewindow.window);
        XSync(dpy, False);
    } else if (leaves_root(event)) {
        untrack(event->type == DestroyNotify ? event->xdestroywindow.window : event->xreparent.window);
    } else if (event->type == MapNotify && event->xmap.event == DefaultRootWindow(dpy)) {
        struct tracked* t = find_window(event->xmap.window);
        if (!t) {
            track(event->xmap.window);
            t = find_window(event->xmap.window);
        }
        if (t) {
            t->mapped = 1;
            t->override_redirect = event->xmap.override_redirect;
            candidate = t->window;
        }
    } else if (event->type == damage_event_base + XDamageNotify) {
        XDamageNotifyEvent* damage = (XDamageNotifyEvent*)event;
        const struct tracked* t = find_damage(damage->damage);
        XDamageSubtract(dpy, damage->damage, None, None);
        if (t && t->mapped) {
            candidate = t->window;
        }
    }
    if (candidate == None || candidate == ignore) {
        return None;
    }
    /* A window that bypasses the window manager is a pop-up (a menu, a
     * tooltip), unless it is a window manager's frame around a client. */
    const struct tracked* t = find_window(candidate);
    if (t && t->override_redirect && wm_state_window(candidate) == None) {
        return None;
    }
    return has_content(candidate) ? candidate : None;
}

static Window wait_for_first_frame(Window ignore, double timeout_ms) {
    const double deadline = now_ms() + timeout_ms;
    XEvent event;
    while (next_event(&event, deadline)) {
        const Window shown = watch_for_content(&event, ignore);
        if (shown != None) {
            return shown;
        }
    }
    return None;
}

static long status_field_kb(const char* field) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    FILE* file = fopen(path, "r");
    if (!file) {
        return -1;
    }
    char line[256];
    long value = -1;
    const size_t length = strlen(field);
    while (fgets(line, sizeof line, file)) {
        if (strncmp(line, field, length) == 0 && line[length] == ':') {
            value = strtol(line + length + 1, NULL, 10);
            break;
        }
    }
    fclose(file);
    return value;
}

/* utime + stime of the whole process, in clock ticks. */
static long long cpu_ticks(void) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)child);
    FILE* file = fopen(path, "r");
    if (!file) {
        return -1;
    }
    char buffer[1024];
    const size_t n = fread(buffer, 1, sizeof buffer - 1, file);
    fclose(file);
    buffer[n] = '\0';
    /* Fields after the command name, which is in parentheses and may hold
     * blanks: state is field 3, utime 14, stime 15. */
    const char* p = strrchr(buffer, ')');
    if (!p) {
        return -1;
    }
    long long utime = 0;
    long long stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime, &stime) != 2) {
        return -1;
    }
    return utime + stime;
}

/* From the scheduler's own accounting (finer than clock ticks), summed over
 * all threads of the process, in nanoseconds: the time on a CPU, or with
 * "waited" the time spent ready to run while waiting for a CPU. */
static long long schedstat_ns(int waited) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)child);
    DIR* tasks = opendir(path);
    if (!tasks) {
        return -1;
    }
    long long total = 0;
    const struct dirent* entry;
    while ((entry = readdir(tasks))) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        char stat_path[320];
        snprintf(stat_path, sizeof stat_path, "/proc/%d/task/%s/schedstat", (int)child, entry->d_name);
        FILE* file = fopen(stat_path, "r");
        if (!file) {
            continue;
        }
        long long on_cpu = 0;
        long long on_queue = 0;
        if (fscanf(file, "%lld %lld", &on_cpu, &on_queue) == 2) {
            total += waited ? on_queue : on_cpu;
        }
        fclose(file);
    }
    closedir(tasks);
    return total;
}

static long long cpu_ns(void) { return schedstat_ns(0); }

static void press(KeySym modifier, KeySym key) {
    const KeyCode code = XKeysymToKeycode(dpy, key);
    const KeyCode mod = modifier ? XKeysymToKeycode(dpy, modifier) : 0;
    if (mod) {
        XTestFakeKeyEvent(dpy, mod, True, CurrentTime);
    }
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (mod) {
        XTestFakeKeyEvent(dpy, mod, False, CurrentTime);
    }
    XFlush(dpy);
}

static void focus(Window window) {
    XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
}

static void sleep_ms(double ms) {
    const double until = now_ms() + ms;
    XEvent event;
    /* Keep answering damage so the server does not queue it up, and keep
     * track of the windows that come and go. */
    while (next_event(&event, until)) {
        if (event.type == damage_event_base + XDamageNotify) {
            XDamageSubtract(dpy, ((XDamageNotifyEvent*)&event)->damage, None, None);
        } else if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(dpy)) {
            track(event.xcreatewindow.window);
        } else if (leaves_root(&event)) {
            untrack(event.type == DestroyNotify ? event.xdestroywindow.window : event.xreparent.window);
        } else if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(dpy)) {
            struct tracked* t = find_window(event.xmap.window);
            if (t) {
                t->mapped = 1;
                t->override_redirect = event.xmap.override_redirect;
            }
        }
    }
}

static void watch_about(Window about, double seconds, int rx, int ry, unsigned rw, unsigned rh) {
    const struct tracked* t = find_window(about);
    if (!t) {
        fail("the About box is not tracked");
    }
    uint64_t last = region_hash(about, rx, ry, rw, rh);
    long repaints = 0;
    long changes = 0;
    int in_burst = 0;
    const long long ticks0 = cpu_ticks();
    const long long ns0 = cpu_ns();
    const double start = now_ms();
    const double deadline = start + (seconds * 1e3);
    XEvent event;
    while (next_event(&event, deadline)) {
        if (event.type != damage_event_base + XDamageNotify) {
            continue;
        }
        XDamageNotifyEvent* damage = (XDamageNotifyEvent*)&event;
        if (damage->damage != t->damage) {
            XDamageSubtract(dpy, damage->damage, None, None);
            continue;
        }
        const XRectangle* area = &damage->area;
        const int hits = area->x < rx + (int)rw && area->x + area->width > rx &&
                         area->y < ry + (int)rh && area->y + area->height > ry;
        /* One repaint of the label may arrive as several rectangles; they
         * are one burst while "more" is set. */
        if (hits && !in_burst) {
            ++repaints;
            in_burst = 1;
        }
        if (!damage->more) {
            XDamageSubtract(dpy, damage->damage, None, None);
            if (in_burst) {
                const uint64_t hash = region_hash(about, rx, ry, rw, rh);
                if (hash != last) {
                    ++changes;
                    last = hash;
                }
            }
            in_burst = 0;
        }
    }
    const double elapsed_s = (now_ms() - start) / 1e3;
    const long long ticks1 = cpu_ticks();
    const long long ns1 = cpu_ns();
    const double tick = (double)sysconf(_SC_CLK_TCK);
    printf("about_seconds=%.3f\n", elapsed_s);
    printf("about_cpu_percent_stat=%.3f\n", 100.0 * (double)(ticks1 - ticks0) / tick / elapsed_s);
    printf("about_cpu_percent_sched=%.4f\n", 100.0 * (double)(ns1 - ns0) / 1e9 / elapsed_s);
    printf("clock_repaints_per_second=%.3f\n", (double)repaints / elapsed_s);
    printf("clock_changes_per_second=%.3f\n", (double)changes / elapsed_s);
}

/* The program's own window in a top-level window: the one inside the
 * window manager's frame, which the manager marks with WM_STATE, or the
 * top-level window itself where there is no window manager. */
static Window client_of(Window toplevel) {
    const Window client = wm_state_window(toplevel);
    return client != None ? client : toplevel;
}

/* Waits until a window shows content of its own, polling: inside a window
 * manager's frame the frame may show before the client has drawn. */
static int wait_for_client_content(Window client, double deadline) {
    while (!has_content(client)) {
        if (now_ms() > deadline) {
            return 0;
        }
        sleep_ms(5);
    }
    return 1;
}

/* Waits until a top-level window is unmapped or destroyed, keeping track of
 * the windows that come and go meanwhile. */
static int wait_for_gone(Window toplevel, double deadline) {
    XEvent event;
    while (next_event(&event, deadline)) {
        const int unmapped = event.type == UnmapNotify && event.xunmap.event == DefaultRootWindow(dpy) &&
                             event.xunmap.window == toplevel;
        const int destroyed = event.type == DestroyNotify &&
                              event.xdestroywindow.event == DefaultRootWindow(dpy) &&
                              event.xdestroywindow.window == toplevel;
        watch_for_content(&event, None);
        if (unmapped || destroyed) {
            return 1;
        }
    }
    return 0;
}

/* Gives a window the keyboard focus and waits until it has it: a window
 * manager may move the focus on its own when a window comes or goes. */
static int focus_and_wait(Window window, double deadline) {
    for (;;) {
        focus(window);
        sleep_ms(10);
        Window focused = None;
        int revert = 0;
        XGetInputFocus(dpy, &focused, &revert);
        if (focused == window) {
            return 1;
        }
        if (now_ms() > deadline) {
            return 0;
        }
    }
}

/* One opening and closing of the About box from the main window. Alt+A is
 * pressed again if no box shows within a second (a key that reached the
 * window before it had taken the focus); Alt+X only once, with the focus
 * in the box, since the same key in the main window would end it. */
static void about_cycle(Window main_window, double timeout_ms) {
    const double deadline = now_ms() + timeout_ms;
    const Window main_client = client_of(main_window);
    Window about = None;
    while (about == None) {
        if (!focus_and_wait(main_client, deadline)) {
            fail("the main window did not take the focus");
        }
        press(XK_Alt_L, XK_a);
        about = wait_for_first_frame(main_window, 1000);
        if (about == None && now_ms() > deadline) {
            fail("Alt+A showed no About box");
        }
    }
    const Window box = client_of(about);
    if (!wait_for_client_content(box, deadline)) {
        fail("the About box drew nothing in time");
    }
    if (!focus_and_wait(box, deadline)) {
        fail("the About box did not take the focus");
    }
    press(XK_Alt_L, XK_x);
    if (!wait_for_gone(about, deadline)) {
        fail("Alt+X did not close the About box");
    }
}

static void about_cycles(Window main_window, long cycles, double timeout_ms) {
    about_cycle(main_window, timeout_ms);
    sleep_ms(500);
    const long first = status_field_kb("VmRSS");
    for (long cycle = 0; cycle < cycles; ++cycle) {
        about_cycle(main_window, timeout_ms);
    }
    sleep_ms(500);
    const long last = status_field_kb("VmRSS");
    printf("cycles=%ld\n", cycles);
    printf("cycles_rss_kb_first=%ld\n", first);
    printf("cycles_rss_kb_last=%ld\n", last);
    printf("cycles_rss_growth_kb=%ld\n", last - first);
}

int main(int argc, char** argv) {
    double idle_ms = -1;
    double about_seconds = -1;
    long cycles = -1;
    double timeout_ms = 20000;
    int rx = 0;
    int ry = 0;
    unsigned rw = 0;
    unsigned rh = 0;
    const char* quit_key = NULL;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (strcmp(argv[i], "--idle") == 0 && i + 1 < argc) {
            idle_ms = atof(argv[++i]);
        } else if (strcmp(argv[i], "--about") == 0 && i + 1 < argc) {
            about_seconds = atof(argv[++i]);
        } else if (strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) {
            cycles = strtol(argv[++i], NULL, 10);
        } else if (strcmp(argv[i], "--region") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%d,%d,%u,%u", &rx, &ry, &rw, &rh) != 4) {
                fail("--region wants X,Y,W,H");
            }
        } else if (strcmp(argv[i], "--quit-key") == 0 && i + 1 < argc) {
            quit_key = argv[++i];
        } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout_ms = atof(argv[++i]);
        } else {
            fprintf(stderr,
                    "usage: %s [--idle MS] [--about S --region X,Y,W,H] [--cycles N] [--quit-key "
                    "KEYSYM] -- PROGRAM [ARGS...]\n",
                    argv[0]);
            return 2;
        }
    }
    if (i >= argc) {
        fail("no program given");
    }
    if (about_seconds > 0 && (rw == 0 || rh == 0)) {
        fail("--about needs --region");
    }

    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fail("cannot open the display");
    }
    int damage_error_base;
    if (!XDamageQueryExtension(dpy, &damage_event_base, &damage_error_base)) {
        fail("the X server has no DAMAGE extension");
    }
    int xtest_event = 0;
    int xtest_error = 0;
    int xtest_major = 0;
    int xtest_minor = 0;
    if ((about_seconds > 0 || cycles >= 0 || quit_key) &&
        !XTestQueryExtension(dpy, &xtest_event, &xtest_error, &xtest_major, &xtest_minor)) {
        fail("the X server has no XTEST extension");
    }
    XSetErrorHandler(ignore_x_error);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    /* The child sends the time of its exec through a pipe. */
    int times[2];
    if (pipe(times) != 0) {
        fail("cannot make a pipe");
    }
    child = fork();
    if (child < 0) {
        fail("cannot fork");
    }
    if (child == 0) {
        close(times[0]);
        close(ConnectionNumber(dpy));
        const double started = now_ms();
        if (write(times[1], &started, sizeof started) != (ssize_t)sizeof started) {
            _exit(127);
        }
        close(times[1]);
        execvp(argv[i], &argv[i]);
        _exit(127);
    }
    close(times[1]);
    double exec_ms = 0;
    if (read(times[0], &exec_ms, sizeof exec_ms) != (ssize_t)sizeof exec_ms) {
        fail("the program did not start");
    }
    close(times[0]);

    const Window main_window = wait_for_first_frame(None, timeout_ms);
    const double shown_ms = now_ms();
    if (main_window == None) {
        fail("no window with content appeared in time");
    }
    printf("startup_ms=%.2f\n", shown_ms - exec_ms);
    /* The CPU time the program spent to get there, all threads. */
    printf("startup_cpu_ms=%.2f\n", (double)cpu_ns() / 1e6);
    /* The time it was ready to run but waited for a CPU: how busy the
     * machine was during this start. */
    printf("startup_runqueue_ms=%.2f\n", (double)schedstat_ns(1) / 1e6);
    fflush(stdout);

    if (idle_ms >= 0) {
        sleep_ms(idle_ms);
        printf("vmhwm_kb=%ld\n", status_field_kb("VmHWM"));
        printf("vmrss_kb=%ld\n", status_field_kb("VmRSS"));
        fflush(stdout);
    }

    if (about_seconds > 0) {
        focus(main_window);
        press(XK_Alt_L, XK_a);
        const Window about = wait_for_first_frame(main_window, timeout_ms);
        if (about == None) {
            fail("Alt+A showed no About box");
        }
        sleep_ms(1000);
        watch_about(about, about_seconds, rx, ry, rw, rh);
        fflush(stdout);
    }

    if (cycles >= 0) {
        about_cycles(main_window, cycles, timeout_ms);
        fflush(stdout);
    }

    int status = 0;
    if (quit_key) {
        const KeySym key = XStringToKeysym(quit_key);
        if (key == NoSymbol) {
            fail("unknown --quit-key");
        }
        focus(main_window);
        press(0, key);
        const double deadline = now_ms() + timeout_ms;
        pid_t done = 0;
        while ((done = waitpid(child, &status, WNOHANG)) == 0 && now_ms() < deadline) {
            usleep(10000);
        }
        if (done != child) {
            fail("the program did not end on its quit key");
        }
    } else {
        kill(child, SIGTERM);
        const double deadline = now_ms() + 5000;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (now_ms() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            usleep(10000);
        }
    }
    child = 0;
    if (quit_key) {
        printf("exit_status=%d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    XCloseDisplay(dpy);
    return 0;
}
