/*
 * Turns a desktop entry's text into keys and values, and an Exec value into words.
 * ReadDesktopEntry undoes the string escapes first, and SplitExec expects its result, since a
 * backslash may be consumed once in each pass. Both give nullopt at the first thing they refuse,
 * with no partial result.
 */
#include "tests/support/DesktopEntryReader.h"

namespace {

const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

std::optional<QString> UnescapeString(const QString& Value)
{
    QString Text;
    for (qsizetype I = 0; I < Value.size(); ++I) {
        if (Value[I] != u'\\') {
            Text += Value[I];
            continue;
        }
        // Stepping onto the escaped character consumes it with its backslash, so two backslashes
        // and an n give a backslash and an n, not a newline. A backslash at the very end has
        // nothing to escape and fails.
        if (++I == Value.size())
            return std::nullopt;
        switch (Value[I].unicode()) {
        case u's': Text += u' '; break;
        case u'n': Text += u'\n'; break;
        case u't': Text += u'\t'; break;
        case u'r': Text += u'\r'; break;
        case u'\\': Text += u'\\'; break;
        default: return std::nullopt;
        }
    }
    return Text;
}

} // namespace

std::optional<std::map<QString, QString>> ReadDesktopEntry(const QString& Text)
{
    std::map<QString, QString> Keys;
    QStringList Lines = Text.split(u'\n');
    if (Lines.isEmpty() || Lines.takeFirst() != QLatin1String("[Desktop Entry]"))
        return std::nullopt;
    // A closing newline leaves one empty piece after the split. Only that one is dropped; a blank
    // line elsewhere has no '=' and fails below.
    if (!Lines.isEmpty() && Lines.back().isEmpty())
        Lines.removeLast();
    for (const QString& Line : Lines) {
        const qsizetype Equals = Line.indexOf(u'=');
        if (Equals <= 0 || Line.startsWith(u'['))
            return std::nullopt;
        const std::optional<QString> Value = UnescapeString(Line.mid(Equals + 1));
        // emplace refuses a key already present, which is how a repeated key is noticed.
        if (!Value || !Keys.emplace(Line.left(Equals), *Value).second)
            return std::nullopt;
    }
    return Keys;
}

std::optional<QStringList> SplitExec(const QString& Exec)
{
    QStringList Words;
    QString Word;
    // InWord is kept apart from Word's content so that a pair of quotes with nothing between them
    // still yields an empty word.
    bool InWord = false, Quoted = false;
    for (qsizetype I = 0; I < Exec.size(); ++I) {
        const QChar C = Exec[I];
        // Tested before the quoting state, so "%%" becomes one '%' inside quotes as well as
        // outside.
        if (C == u'%') {
            // Only "%%" is literal; any other field code would be expanded.
            if (I + 1 == Exec.size() || Exec[++I] != u'%')
                return std::nullopt;
            Word += u'%';
            InWord = true;
        } else if (Quoted) {
            if (C == u'"') {
                Quoted = false;
            } else if (C == u'\\') {
                if (I + 1 == Exec.size() || !QStringLiteral("\"`$\\").contains(Exec[I + 1]))
                    return std::nullopt;
                Word += Exec[++I];
            } else if (C == u'`' || C == u'$') {
                return std::nullopt;
            } else {
                Word += C;
            }
        } else if (C == u' ') {
            if (InWord)
                Words << Word;
            Word.clear();
            InWord = false;
        } else if (C == u'"') {
            // Quotes may open in the middle of a word: a"b c"d reads as the single word ab cd.
            Quoted = true;
            InWord = true;
        } else if (Reserved.contains(C)) {
            return std::nullopt;
        } else {
            Word += C;
            InWord = true;
        }
    }
    if (Quoted)
        return std::nullopt;
    if (InWord)
        Words << Word;
    return Words;
}
