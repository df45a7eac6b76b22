/*
 * Reads a line of comma text in one forward pass and quotes single fields for writing.
 * ForEachCommaField does the parsing, and SplitCommaText only collects copies of what it hands
 * out. The byte tests are shared: the one that ends a plain field while reading also decides which
 * fields need quotes when written, so the two directions must change together.
 */
#include "mainwindow/CommaText.h"

#include <algorithm>

namespace {

constexpr char Quote = '"';
constexpr char Comma = ',';

bool IsSeparatorByte(char C)
{
    // Plain char may be signed; without the cast, bytes from 128 up would count as negative and
    // pass for control characters.
    const auto Code = static_cast<unsigned char>(C);
    return Code >= 1 && Code <= 32;
}

bool EndsPlainField(char C) { return static_cast<unsigned char>(C) <= 32 || C == Comma; }

bool BreaksLine(char C) { return C == '\0' || C == '\r' || C == '\n'; }

qsizetype SkipSeparators(QByteArrayView Text, qsizetype Pos)
{
    while (Pos < Text.size() && IsSeparatorByte(Text[Pos]))
        ++Pos;
    return Pos;
}

// Pos stands on the opening quote; on return it stands after the closing one.
void ReadQuotedField(QByteArrayView Text, qsizetype& Pos, QByteArray& Field)
{
    Field.clear();
    ++Pos;
    while (Pos < Text.size()) {
        const char C = Text[Pos++];
        if (C == Quote) {
            // Pos is already past the quote just read, so "a""b" yields a"b.
            if (Pos == Text.size() || Text[Pos] != Quote)
                return;
            ++Pos;
        }
        Field += C;
    }
}

QByteArrayView ReadPlainField(QByteArrayView Text, qsizetype& Pos)
{
    const qsizetype Start = Pos;
    while (Pos < Text.size() && !EndsPlainField(Text[Pos]))
        ++Pos;
    return Text.sliced(Start, Pos - Start);
}

} // namespace

void ForEachCommaField(QByteArrayView Line, const std::function<bool(QByteArrayView)>& Take)
{
    // The cut also keeps the loop moving: a NUL ends a plain field but is no separator, so Pos
    // would stick on it.
    const qsizetype Nul = Line.indexOf('\0');
    const QByteArrayView Text = Nul < 0 ? Line : Line.first(Nul);
    // One buffer serves every quoted field, so the next one overwrites the view given to Take.
    QByteArray Quoted;
    qsizetype Pos = SkipSeparators(Text, 0);
    while (Pos < Text.size()) {
        QByteArrayView Field;
        if (Text[Pos] == Quote) {
            ReadQuotedField(Text, Pos, Quoted);
            Field = Quoted;
        } else {
            Field = ReadPlainField(Text, Pos);
        }
        if (!Take(Field))
            return;
        Pos = SkipSeparators(Text, Pos);
        if (Pos < Text.size() && Text[Pos] == Comma) {
            // "a," gives a and an empty field, but "a, " with a blank after the comma gives only
            // a.
            if (Pos + 1 == Text.size() && !Take(QByteArrayView("")))
                return;
            Pos = SkipSeparators(Text, Pos + 1);
        }
    }
}

QList<QByteArray> SplitCommaText(QByteArrayView Line)
{
    QList<QByteArray> Fields;
    ForEachCommaField(Line, [&Fields](QByteArrayView Field) {
        Fields.append(Field.toByteArray());
        return true;
    });
    return Fields;
}

QByteArray QuoteCommaField(const QByteArray& Field)
{
    const bool ReadsBackPlain =
        std::none_of(Field.begin(), Field.end(), [](char C) { return EndsPlainField(C) || C == Quote; });
    if (ReadsBackPlain)
        return Field; // shared, not copied: a full ranking writes tens of thousands
    QByteArray Quoted;
    Quoted.reserve(Field.size() + 2);
    Quoted += Quote;
    for (const char C : Field) {
        if (C == Quote)
            Quoted += Quote;
        Quoted += BreaksLine(C) ? ' ' : C;
    }
    Quoted += Quote;
    return Quoted;
}
