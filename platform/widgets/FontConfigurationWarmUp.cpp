#include "platform/widgets/FontConfigurationWarmUp.h"

#include <fontconfig/fontconfig.h>

// The library builds its configuration once per process, under its own
// lock, and keeps it; a failure here only leaves the toolkit to try again.
TFontConfigurationWarmUp::TFontConfigurationWarmUp() : Reader([] { FcInit(); }) {}

TFontConfigurationWarmUp::~TFontConfigurationWarmUp() { Wait(); }

void TFontConfigurationWarmUp::Wait()
{
    if (Reader.joinable())
        Reader.join();
}
