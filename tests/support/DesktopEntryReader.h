#pragma once
// Reads desktop entries back the way a launcher does, strictly: anything a
// launcher could take for syntax (a field code, an unquoted special
// character, an unknown escape, an open quote) makes the reading fail, so
// that a test sees it.
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// The keys of the [Desktop Entry] group with their values unescaped by the
// string rules (\s \n \t \r \\); nothing when a line or an escape is malformed
// or a key repeats.
std::optional<std::map<QString, QString>> ReadDesktopEntry(const QString& Text);

// The words of an unescaped Exec value by the command-line quoting rules.
std::optional<QStringList> SplitExec(const QString& Exec);
