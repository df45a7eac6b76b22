#pragma once
// The system's font configuration, read on a thread of its own while the
// toolkit connects to the display.
#include <thread>

// Reading the configuration (dozens of small XML files and the font caches)
// is the larger part of the first text a window measures, and nothing else
// at start needs it before the window is built. Create it before the
// application object and call Wait() before the first font is used; the
// toolkit then finds the configuration ready instead of reading it again.
class TFontConfigurationWarmUp {
public:
    TFontConfigurationWarmUp();
    ~TFontConfigurationWarmUp();
    TFontConfigurationWarmUp(const TFontConfigurationWarmUp&) = delete;
    TFontConfigurationWarmUp& operator=(const TFontConfigurationWarmUp&) = delete;

    void Wait();

private:
    std::thread Reader;
};
