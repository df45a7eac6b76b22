#pragma once
// Where no display can be opened, Qt ends the program with an abort and
// advice to reinstall it. While a TNoDisplayExit lives (around the
// application's construction, which opens the display), such an end says
// instead that no display could be opened, and the program exits with an
// error status.
#include <QtGlobal>

class TNoDisplayExit {
public:
    TNoDisplayExit();
    ~TNoDisplayExit();
    TNoDisplayExit(const TNoDisplayExit&) = delete;
    TNoDisplayExit& operator=(const TNoDisplayExit&) = delete;
};
