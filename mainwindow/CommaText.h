#pragma once
// Comma text: one line of fields separated by commas, the form each entry of
// the ranking file is stored in. It works on bytes, since the file is 8-bit text.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>

// Splits one line into its fields:
// - a NUL byte ends the line;
// - bytes 1 to 32 (blanks and control characters) around fields are skipped;
// - a field that starts with a double quote runs to the matching closing
//   quote, two quotes in a row inside it standing for one (without a closing
//   quote it runs to the end of the line); any other field is the run of
//   bytes above 32 up to the next comma, so a blank ends it too;
// - a comma after a field is skipped; two commas in a row give an empty field
//   between them, and a comma that is the very last byte gives an empty last
//   field.
QList<QByteArray> SplitCommaText(QByteArrayView Line);

// The same fields handed to Take one by one, without copying the plain
// ones: a field lives only until Take returns. Take returns whether it wants
// the next one.
void ForEachCommaField(QByteArrayView Line, const std::function<bool(QByteArrayView)>& Take);

// The field as it must be written after a comma for SplitCommaText to give
// it back unchanged: as it is when no byte of it would split or unquote it,
// otherwise in double quotes with every inner quote doubled. NUL, CR and LF
// cannot stand inside a line at all; they are written as blanks.
QByteArray QuoteCommaField(const QByteArray& Field);
