#pragma once
// The two questions the program answers from its command line, on standard
// output, before anything of the windowing system is touched: that way they
// work over ssh and in scripts without a display. Every other argument is
// ignored, as the game always has (its desktop shortcut passes one).
#include <cstdio>
#include <optional>

// The exit code when an argument asked for the help or the version text,
// which has then been written to Out; nothing when the game should start.
std::optional<int> AnswerInformationRequest(int argc, char* argv[], std::FILE* Out);
