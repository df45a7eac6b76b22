/*
 * Checks the splitting of comma text into fields and the quoting that prepares a field for it. The
 * split cases compare one line with its list of fields. The quote cases run both functions in
 * turn: a field is quoted, placed after "x," and split again, and must come back the same. Blanks
 * and control bytes separate fields just as commas do, which is why fields holding them need
 * quotes. Line breaks and NUL do not survive the trip and have their own test.
 */
#include <gtest/gtest.h>

#include "mainwindow/CommaText.h"

namespace {

struct TSplitCase {
    const char* Name;
    QByteArray Line;
    QList<QByteArray> Fields;
};

void PrintTo(const TSplitCase& Case, std::ostream* Out) { *Out << Case.Name; }

class CommaTextSplit : public testing::TestWithParam<TSplitCase> {};

TEST_P(CommaTextSplit, GivesTheFields) { EXPECT_EQ(SplitCommaText(GetParam().Line), GetParam().Fields); }

// An empty field needs a comma directly before the next comma or the line's end: "100,2," has
// three fields, "100,2, " has two. Lines with a NUL give their length, or the array would stop
// there. The control byte case is split into several literals because "\x01b" would be read as one
// escape.
const TSplitCase SplitCases[] = {
    {"LeadingZerosStayText", "00100,2,x", {"00100", "2", "x"}},
    {"TwoFields", "100,2", {"100", "2"}},
    {"EmptyLine", "", {}},
    {"OnlyBlanks", " \t ", {}},
    {"BlankEndsAField", "100,2,a b,c", {"100", "2", "a", "b", "c"}},
    {"TabEndsAField", "a\tb", {"a", "b"}},
    {"BlanksAroundFieldsAndCommas", "  a  ,\t b  ", {"a", "b"}},
    {"CommaLastGivesEmptyField", "100,2,", {"100", "2", ""}},
    {"CommaThenBlankGivesNoField", "100,2, ", {"100", "2"}},
    {"TwoCommasGiveEmptyField", "a,,b", {"a", "", "b"}},
    {"OnlyCommas", ",,", {"", "", ""}},
    {"QuotedFieldHoldsCommaAndBlank", "\"a, b\",c", {"a, b", "c"}},
    {"DoubledQuoteStandsForOne", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
    {"EmptyQuotedField", "\"\",x", {"", "x"}},
    {"UnclosedQuoteRunsToTheEnd", "x,\"open, end", {"x", "open, end"}},
    {"TextAfterClosingQuoteIsNextField", "\"ab\"cd,e", {"ab", "cd", "e"}},
    {"QuoteInsideAPlainField", "a\"b,c", {"a\"b", "c"}},
    {"NulEndsTheLine", QByteArray("a,b\0c,d", 7), {"a", "b"}},
    {"NulEndsAQuotedField", QByteArray("\"a\0b\",c", 7), {"a"}},
    {"BytesAbove127AreText", "\xE9t\xE9,\x80\xFF", {"\xE9t\xE9", "\x80\xFF"}},
    {"ControlBytesSeparate",
     "a\x01"
     "b\x1F"
     "c",
     {"a", "b", "c"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, CommaTextSplit, testing::ValuesIn(SplitCases),
                         [](const testing::TestParamInfo<TSplitCase>& Info) { return std::string(Info.param.Name); });

struct TQuoteCase {
    const char* Name;
    QByteArray Field;
    bool WrittenAsItIs;
};

void PrintTo(const TQuoteCase& Case, std::ostream* Out) { *Out << Case.Name; }

class CommaTextQuote : public testing::TestWithParam<TQuoteCase> {};

// A field written after a comma, in the middle or at the end of a line,
// must come back as the same field.
TEST_P(CommaTextQuote, FieldReadsBackUnchanged)
{
    const QByteArray Field = GetParam().Field;
    const QByteArray Written = QuoteCommaField(Field);
    // The leading "x," matters for the empty field: an empty line has no fields, while "x," has a
    // second, empty one.
    EXPECT_EQ(SplitCommaText("x," + Written), (QList<QByteArray>{"x", Field}));
    EXPECT_EQ(SplitCommaText("x," + Written + ",y"), (QList<QByteArray>{"x", Field, "y"}));
    if (GetParam().WrittenAsItIs)
        EXPECT_EQ(Written, Field);
    else
        EXPECT_TRUE(Written.startsWith('"') && Written.endsWith('"')) << Written.constData();
}

// The flag is true when the field needs no quotes. The empty field is among these, since it is
// read back after a comma. A field with a quote is quoted even where the splitter would take it
// plain, as with x"y.
const TQuoteCase QuoteCases[] = {
    {"OurDate", "2024/01/05/09:03:07", true},
    {"DottedDate", "2024.01.05.09.03.07", true},
    {"Utf8Text", "2024\xE5\xB9\xB4", true},
    {"QuoteInside", "x\"y", false},
    {"Empty", "", true},
    {"Comma", "a,b", false},
    {"Blank", "a b", false},
    {"LeadingAndTrailingBlanks", " a ", false},
    {"Tab", "\tx", false},
    {"ControlByte", "a\x01z", false},
    {"CtrlZ", "\x1A", false},
    {"StartsWithQuote", "\"x", false},
    {"OnlyQuotes", "\"\"\"", false},
    {"QuotesAndCommas", "\",\",\"", false},
};

INSTANTIATE_TEST_SUITE_P(Fields, CommaTextQuote, testing::ValuesIn(QuoteCases),
                         [](const testing::TestParamInfo<TQuoteCase>& Info) { return std::string(Info.param.Name); });

// No line can carry them, so a field with one must still stay one field of
// one line, whatever follows the break.
TEST(CommaTextQuote, LineBreaksAndNulBecomeBlanks)
{
    // The length 6 keeps the NUL and the "c" behind it. CR and LF become one blank each, hence two
    // between a and b, and the blanks in turn call for the quotes.
    const QByteArray Written = QuoteCommaField(QByteArray("a\r\nb\0c", 6));
    EXPECT_EQ(Written, QByteArray("\"a  b c\""));
}

} // namespace
