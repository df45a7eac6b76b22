/*
 * Looks through the arguments for a request for information and writes the matching text to the
 * given stream. The first match decides, so "--version --help" prints the version alone, and the
 * caller tells an answered request from a normal start by whether a value came back.
 */
#include "mainwindow/CommandLine.h"

#include <string_view>

namespace {

constexpr const char* HelpText = "Usage: Brambooly [--help | --version]\n"
                                 "\n"
                                 "A match-three puzzle game. Click an animal, then one of its neighbours, to\n"
                                 "swap them and line up three or more of a kind before the clock runs out.\n"
                                 "A right click on the board shows a possible move.\n"
                                 "\n"
                                 "  --help     show this text and exit\n"
                                 "  --version  show the version and exit\n"
                                 "\n"
                                 "The ranking is kept in Brambooly.dat beside the program, or in\n"
                                 "~/.local/share/Brambooly/ where the program's folder cannot be written.\n";

} // namespace

std::optional<int> AnswerInformationRequest(int argc, char* argv[], std::FILE* Out)
{
    // Starts at 1 because argv[0] is by convention the program's name.
    for (int I = 1; I < argc; ++I) {
        // As a string_view, == compares the characters; two char pointers would compare addresses.
        const std::string_view Argument = argv[I];
        if (Argument == "--help") {
            std::fputs(HelpText, Out);
            return 0;
        }
        if (Argument == "--version") {
            // The macro must expand to a string literal, as the compiler joins it to its
            // neighbours.
            std::fputs("Brambooly " BRAMBOOLY_VERSION "\n", Out);
            return 0;
        }
    }
    return std::nullopt;
}
