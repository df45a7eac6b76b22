#pragma once
// Reading back the version strings an executable carries (their form is
// described in VersionSection.h; VersionResource.cpp holds this program's).
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

#include "infowindow/VersionSection.h"

inline constexpr char VersionSectionName[] = BRAMBOOLY_VERSION_SECTION;

// The standard key names, in their customary order.
inline constexpr std::array<std::string_view, 12> VersionInfoKeys = {
    "Comments",        "CompanyName",      "FileDescription", "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTrademarks", "OriginalFilename", "PrivateBuild",    "ProductName", "ProductVersion", "SpecialBuild"};

// Sets Value to Key's string in FileName's version strings, with blanks and
// control characters at both ends removed. Leaves Value as it was when the
// file cannot be read, carries no version strings, lacks the key or holds an
// empty string for it.
void GetVersionInfoValue(const QString& Key, const QString& FileName, QString& Value);

// Key's raw string within the contents of a version section; nothing when
// the key is absent.
std::optional<QString> FindVersionValue(const QByteArray& Section, const QString& Key);
