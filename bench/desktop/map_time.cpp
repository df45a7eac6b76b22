// Starts a program and reports how many milliseconds pass until it maps its
// first top-level window, then leaves it running and prints its pid.
// Usage: map_time PROGRAM [ARGS...]   (prints "<milliseconds> <pid>")
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    for (;;) {
        XEvent Event;
        XNextEvent(display, &Event);
        if (Event.type == MapNotify) {
            const auto Elapsed = std::chrono::steady_clock::now() - Start;
            std::printf("%lld %d\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed).count()),
                        static_cast<int>(Child));
            return 0;
        }
    }
}
