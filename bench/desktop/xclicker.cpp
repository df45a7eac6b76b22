// The desktop benchmark's player, through the XTest extension, on the
// window given by its id (the display is $DISPLAY):
//
//   xclicker play WINDOW SECONDS PERIOD_MS X0 Y0 PITCH_X PITCH_Y COLS ROWS
//     every PERIOD_MS one swap: a click on a cell of the grid whose first
//     cell's centre is (X0, Y0), then one on its right or lower neighbour.
//   xclicker latency WINDOW COUNT AX AY BX BY RX RY RW RH
//     COUNT clicks, on A and B in turn; for each, the time from the button's
//     release to the first changed pixel in the window's area RX, RY, RW x RH.
//     Prints "min median max failed" in milliseconds.
//
// Window coordinates throughout. The pseudo-random swaps repeat from run to run.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TTarget {
    Display* X;
    Window Win;
    int OriginX = 0;
    int OriginY = 0;
};

TTarget Open(const char* WindowId)
{
    TTarget T{XOpenDisplay(nullptr), static_cast<Window>(std::strtoul(WindowId, nullptr, 0))};
    if (!T.X) {
        std::fprintf(stderr, "xclicker: cannot open the display\n");
        std::exit(1);
    }
    Window Child;
    XTranslateCoordinates(T.X, T.Win, DefaultRootWindow(T.X), 0, 0, &T.OriginX, &T.OriginY, &Child);
    return T;
}

void Pause(int Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

// Presses and releases the left button at a window point; returns once the
// server has the release.
void Click(const TTarget& T, int X, int Y)
{
    XTestFakeMotionEvent(T.X, -1, T.OriginX + X, T.OriginY + Y, CurrentTime);
    XTestFakeButtonEvent(T.X, 1, True, CurrentTime);
    XSync(T.X, False);
    Pause(20);
    XTestFakeButtonEvent(T.X, 1, False, CurrentTime);
    XSync(T.X, False);
}

std::vector<char> Pixels(const TTarget& T, int X, int Y, int W, int H)
{
    XImage* Image = XGetImage(T.X, T.Win, X, Y, static_cast<unsigned>(W), static_cast<unsigned>(H), AllPlanes, ZPixmap);
    if (!Image)
        return {};
    std::vector<char> Copy(Image->data, Image->data + static_cast<std::size_t>(Image->bytes_per_line) * Image->height);
    XDestroyImage(Image);
    return Copy;
}

int Play(const TTarget& T, char** Args)
{
    const int Seconds = std::atoi(Args[0]);
    const int Period = std::atoi(Args[1]);
    const int X0 = std::atoi(Args[2]), Y0 = std::atoi(Args[3]);
    const double PitchX = std::atof(Args[4]), PitchY = std::atof(Args[5]);
    const int Cols = std::atoi(Args[6]), Rows = std::atoi(Args[7]);
    std::uint32_t Random = 12345;
    const auto Next = [&Random](int Limit) {
        Random = Random * 1664525U + 1013904223U;
        return static_cast<int>((Random >> 8) % static_cast<std::uint32_t>(Limit));
    };
    const auto CellX = [&](int Col) { return X0 + static_cast<int>(Col * PitchX); };
    const auto CellY = [&](int Row) { return Y0 + static_cast<int>(Row * PitchY); };
    const auto End = Clock::now() + std::chrono::seconds(Seconds);
    auto Turn = Clock::now();
    while (Clock::now() < End) {
        const bool Across = Next(2) == 0;
        const int Col = Next(Across ? Cols - 1 : Cols);
        const int Row = Next(Across ? Rows : Rows - 1);
        Click(T, CellX(Col), CellY(Row));
        Pause(60);
        Click(T, CellX(Col + (Across ? 1 : 0)), CellY(Row + (Across ? 0 : 1)));
        Turn += std::chrono::milliseconds(Period);
        std::this_thread::sleep_until(Turn);
    }
    return 0;
}

int Latency(const TTarget& T, char** Args)
{
    const int Count = std::atoi(Args[0]);
    const int Points[2][2] = {{std::atoi(Args[1]), std::atoi(Args[2])}, {std::atoi(Args[3]), std::atoi(Args[4])}};
    const int RX = std::atoi(Args[5]), RY = std::atoi(Args[6]), RW = std::atoi(Args[7]), RH = std::atoi(Args[8]);
    std::vector<double> Ms;
    int Failed = 0;
    for (int i = 0; i < Count; ++i) {
        const std::vector<char> Before = Pixels(T, RX, RY, RW, RH);
        const int* P = Points[i % 2];
        Click(T, P[0], P[1]);
        const auto Released = Clock::now();
        bool Changed = false;
        while (Clock::now() - Released < std::chrono::seconds(2)) {
            if (Pixels(T, RX, RY, RW, RH) != Before) {
                Changed = true;
                break;
            }
        }
        if (Changed)
            Ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - Released).count());
        else
            ++Failed;
        Pause(400); // let any animation settle before the next reference
    }
    if (Ms.empty()) {
        std::printf("0 0 0 %d\n", Failed);
        return 1;
    }
    std::sort(Ms.begin(), Ms.end());
    std::printf("%.2f %.2f %.2f %d\n", Ms.front(), Ms[Ms.size() / 2], Ms.back(), Failed);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 11 && std::strcmp(argv[1], "play") == 0)
        return Play(Open(argv[2]), argv + 3);
    if (argc == 12 && std::strcmp(argv[1], "latency") == 0)
        return Latency(Open(argv[2]), argv + 3);
    std::fprintf(stderr, "usage: xclicker play WINDOW SECONDS PERIOD_MS X0 Y0 PITCH_X PITCH_Y COLS ROWS\n"
                         "       xclicker latency WINDOW COUNT AX AY BX BY RX RY RW RH\n");
    return 2;
}
