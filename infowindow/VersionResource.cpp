// The version strings linked into the executable, in the section and format
// VersionSection.h describes. This file only provides data: linking its object
// into a program is what gives the program its version strings.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "infowindow/InfoSettings.h"
#include "infowindow/VersionSection.h"

#ifndef BRAMBOOLY_FILE_VERSION
#error "The build passes the project's version as BRAMBOOLY_FILE_VERSION"
#endif

namespace {

struct TVersionEntry {
    // The value is Parts one after the other, so that the settings' texts
    // are used as they are and not copied here.
    constexpr TVersionEntry(std::string_view Key, std::initializer_list<std::string_view> Parts) : Key(Key)
    {
        std::size_t At = 0;
        for (std::string_view Part : Parts)
            Value[At++] = Part;
    }

    std::string_view Key;
    std::array<std::string_view, 4> Value{"", "", "", ""};
};

constexpr std::string_view Comment = "References\n"
                                     "Qt 6 Documentation\n"
                                     "https://doc.qt.io/qt-6/\n"
                                     "CMake Reference Documentation\n"
                                     "https://cmake.org/cmake/help/latest/\n"
                                     "GoogleTest User's Guide\n"
                                     "https://google.github.io/googletest/\n"
                                     "freedesktop.org\n"
                                     "https://www.freedesktop.org/";

constexpr TVersionEntry Entries[] = {
    {"CompanyName", {}},
    // "A puzzle game: line up three animals in a row or a column to clear them."
    {"FileDescription", {"動物を縦か横に三つ並べて消すパズルゲーム"}},
    {"FileVersion", {BRAMBOOLY_FILE_VERSION}},
    {"InternalName", {"Brambooly"}},
    {"LegalCopyright", {"Copyright (C) ", InfoSettings::Handle, " ", InfoSettings::HomePage}},
    // The name the build gives the executable: without an extension on Linux.
    {"OriginalFilename", {"Brambooly"}},
    // The product itself has never been given a version of its own.
    {"ProductVersion", {"0.0.0.0"}},
    {"Comment", {Comment}},
};

constexpr std::size_t EntryLength(const TVersionEntry& Entry)
{
    std::size_t Length = Entry.Key.size() + 2; // '=' and the closing zero
    for (std::string_view Part : Entry.Value)
        Length += Part.size();
    return Length;
}

constexpr std::size_t SectionLength()
{
    std::size_t Length = 0;
    for (const TVersionEntry& Entry : Entries)
        Length += EntryLength(Entry);
    return Length;
}

constexpr std::array<char, SectionLength()> BuildSection()
{
    std::array<char, SectionLength()> Section{};
    std::size_t At = 0;
    const auto Append = [&](std::string_view Text) {
        for (char Character : Text)
            Section[At++] = Character;
    };
    for (const TVersionEntry& Entry : Entries) {
        Append(Entry.Key);
        Append("=");
        for (std::string_view Part : Entry.Value)
            Append(Part);
        Section[At++] = '\0';
    }
    return Section;
}

// Nothing refers to it: "used" keeps it in the object, and the linker keeps
// a section of its own name in the executable.
[[gnu::used, gnu::section(BRAMBOOLY_VERSION_SECTION)]] constexpr std::array<char, SectionLength()> VersionStrings =
    BuildSection();

} // namespace
