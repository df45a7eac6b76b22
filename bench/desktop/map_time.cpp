// Starts a program and reports how many milliseconds pass until it maps its
// first top-level window and until that window first shows something other
// than what it showed when mapped (its first paint), then leaves it running
// and prints its pid. A window whose content never changes within a few
// seconds counts as painted when mapped.
// Usage: map_time PROGRAM [ARGS...]   (prints "<mapped ms> <painted ms> <pid>")
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

long long MillisecondsSince(TClock::time_point Start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - Start).count();
}

// The window's pixels, or nothing while it cannot be read (not yet viewable).
std::vector<char> Content(Display* display, Window window)
{
    XWindowAttributes Attributes;
    if (!XGetWindowAttributes(display, window, &Attributes) || Attributes.map_state != IsViewable)
        return {};
    XImage* Image = XGetImage(display, window, 0, 0, Attributes.width, Attributes.height, AllPlanes, ZPixmap);
    if (!Image)
        return {};
    std::vector<char> Pixels(Image->data, Image->data + std::size_t(Image->bytes_per_line) * Image->height);
    XDestroyImage(Image);
    return Pixels;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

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
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const TClock::time_point Start = TClock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    XEvent Event;
    do
        XNextEvent(display, &Event);
    while (Event.type != MapNotify);
    const long long Mapped = MillisecondsSince(Start);
    const Window Shown = Event.xmap.window;
    std::vector<char> AtMap;
    while (AtMap.empty() && MillisecondsSince(Start) < Mapped + 3000)
        AtMap = Content(display, Shown);
    long long Painted = Mapped;
    while (MillisecondsSince(Start) < Mapped + 3000) {
        const std::vector<char> Now = Content(display, Shown);
        if (!Now.empty() && Now != AtMap) {
            Painted = MillisecondsSince(Start);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("%lld %lld %d\n", Mapped, Painted, static_cast<int>(Child));
    return 0;
}
