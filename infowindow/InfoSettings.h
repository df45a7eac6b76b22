#pragma once
// Who made the game and where to find them: the texts the info window shows
// and links to, and that the executable's version strings repeat. Kept in one
// place so that a new address is changed once.
#include <string_view>

namespace InfoSettings {

// The author's handle; the window shows it in parentheses.
inline constexpr std::string_view Handle = "bramble";
// Short enough to end before the handle's label on the same line.
inline constexpr std::string_view HomePage = "https://brambooly.example/";
inline constexpr std::string_view MailAddress = "bramble@brambooly.example";
// A web search for the handle, opened from the handle's label.
inline constexpr std::string_view SearchAddress = "https://duckduckgo.com/?q=bramble+Brambooly";
// One line: what the game was built with, and by whom.
inline constexpr std::string_view CreditNote = "Built with Qt 6 and C++20 by bramble";

} // namespace InfoSettings
