/*
 * Feeds small CSV texts to ReadCsv and TermTable and checks the rows, the fallback to English and
 * the exact wording of the reported problems. The CSV tests look at raw rows and their line
 * numbers. The table tests parse a whole text under the name terms.csv, then look terms up through
 * Text. A LogCapture made before Parse or Load collects what the table logs while it is built.
 */
#include "services/localization/TermTable.h"
#include "services/localization/CsvReader.h"

#include "services/localization/LogCapture.h"

#include <gtest/gtest.h>

using Services::Localization::ReadCsv;
using Services::Localization::TermTable;

namespace {

// Turns an absent result into a visible marker, so a term with no text can't be confused with one
// whose text is empty.
std::string Text(const TermTable& table, const std::string& term, const std::string& language) {
    auto text = table.Find(term, table.LanguageIndex(language));
    return text ? std::string(*text) : "<missing>";
}

} // namespace

// The text starts with a UTF-8 byte order mark, which must not end up in the first cell. Line
// breaks inside quotes, whether CRLF or a lone CR, come back as a single LF. The last row has no
// line break after it and must still be returned.
TEST(TermTableCsv, QuotedCellsKeepCommasQuotesAndLineBreaks) {
    auto doc = ReadCsv("\xEF\xBB\xBF"
                       "Key,en\r\n"
                       "a,\"one, two\"\r\n"
                       "b,\"say \"\"hi\"\"\"\n"
                       "c,\"line 1\r\nline 2\rline 3\"\n"
                       "\n"
                       "d,\"\"\n"
                       "e,last");
    ASSERT_TRUE(doc.problems.empty());
    ASSERT_EQ(doc.rows.size(), 6u);
    EXPECT_EQ(doc.rows[0].cells, (std::vector<std::string>{"Key", "en"}));
    EXPECT_EQ(doc.rows[1].cells[1], "one, two");
    EXPECT_EQ(doc.rows[2].cells[1], "say \"hi\"");
    EXPECT_EQ(doc.rows[3].cells[1], "line 1\nline 2\nline 3");
    EXPECT_EQ(doc.rows[4].cells, (std::vector<std::string>{"d", ""}));
    EXPECT_EQ(doc.rows[5].cells, (std::vector<std::string>{"e", "last"}));
    // A row's line is where it starts, counting the line breaks inside quoted cells and blank lines.
    std::vector<int> lines;
    for (const auto& row : doc.rows)
        lines.push_back(row.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 8, 9}));
}

// A comma opens another cell even when the line ends right after it, so the second row has three
// cells: b, a quoted empty one and an unquoted empty one.
TEST(TermTableCsv, TrailingCommaGivesAnEmptyLastCell) {
    auto doc = ReadCsv("a,\nb,\"\",\n");
    ASSERT_EQ(doc.rows.size(), 2u);
    EXPECT_EQ(doc.rows[0].cells, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(doc.rows[1].cells, (std::vector<std::string>{"b", "", ""}));
}

// Each case: table text, the one error expected (exact), and lookups (term, language, text) after it.
struct BadTableCase {
    const char* name;
    const char* csv;
    const char* error;
    // Lookups run on the table that was parsed despite the error, to show which rows survive it.
    std::vector<std::array<const char*, 3>> lookups;
};

// GoogleTest finds this overload through the parameter's type and prints the case name instead of
// the struct's raw bytes. It must stay in the same namespace as the struct.
void PrintTo(const BadTableCase& c, std::ostream* os) {
    *os << c.name;
}

class TermTableBadInput : public ::testing::TestWithParam<BadTableCase> {};

TEST_P(TermTableBadInput, IsReportedWithLineAndFallsBackToEnglish) {
    const BadTableCase& c = GetParam();
    LogCapture log;
    TermTable table = TermTable::Parse(c.csv, "terms.csv");
    // Comparing the whole list means a second error fails the case too, so one broken row must not
    // set off follow-up messages.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
    for (const auto& [term, language, text] : c.lookups) {
        EXPECT_EQ(Text(table, term, language), text) << term << " in " << language;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TermTable, TermTableBadInput,
    ::testing::Values(
        BadTableCase{"MissingKeyColumn",
                     "Term,en,de\nyes,Yes,Ja\n",
                     "terms.csv:1: missing column \"Key\" (the header must start with it); no terms loaded",
                     {{"yes", "en", "<missing>"}}},
        BadTableCase{"MissingEnglishColumn",
                     "Key,de\nyes,Ja\n",
                     "terms.csv:1: missing column \"en\" (the fallback language)",
                     {{"yes", "de", "Ja"}}},
        BadTableCase{"UnknownLanguageColumn",
                     "Key,en,xx,de\nyes,Yes,??,Ja\n",
                     "terms.csv:1: unknown language code \"xx\" in column 3; column ignored",
                     {{"yes", "de", "Ja"}, {"yes", "en", "Yes"}}},
        BadTableCase{"RepeatedLanguageColumn",
                     "Key,en,de,DE\nyes,Yes,Ja,Jawohl\n",
                     "terms.csv:1: language \"de\" appears twice; column 4 ignored",
                     {{"yes", "de", "Ja"}}},
        BadTableCase{"TooFewCells",
                     "Key,en,de\nyes,Yes,Ja\nno,No\nok,OK,Gut\n",
                     "terms.csv:3: term \"no\" has 2 cells, the header has 3; missing languages use English",
                     {{"no", "de", "No"}, {"ok", "de", "Gut"}}},
        BadTableCase{"TooManyCells",
                     "Key,en,de\nyes,Yes,Ja\nno,No,Nein,Nö\n",
                     "terms.csv:3: term \"no\" has 4 cells, the header has 3; only its English text is kept",
                     {{"no", "de", "No"}, {"yes", "de", "Ja"}}},
        BadTableCase{"UnclosedQuote",
                     "Key,en,de\nyes,Yes,Ja\nno,\"No,Nein\nok,OK,Gut\n",
                     "terms.csv:3: unclosed quote; the rest of the file is ignored",
                     {{"yes", "de", "Ja"}, {"no", "de", "<missing>"}, {"ok", "en", "<missing>"}}},
        BadTableCase{"StrayQuoteAfterMultiLineCell",
                     "Key,en,de\nyes,\"Yes\nreally\",Ja\nno,N\"o,Nein\nok,OK,Gut\n",
                     "terms.csv:4: quote inside an unquoted cell 2; row skipped",
                     {{"yes", "en", "Yes\nreally"}, {"no", "en", "<missing>"}, {"ok", "de", "Gut"}}},
        BadTableCase{"TextAfterClosingQuote",
                     "Key,en,de\nno,\"No\"pe,\"Nein\nnie\"\nok,OK,Gut\n",
                     "terms.csv:2: text after a closing quote in cell 2; row skipped",
                     {{"no", "en", "<missing>"}, {"ok", "de", "Gut"}}},
        BadTableCase{"EmptyKey",
                     "Key,en,de\n,Yes,Ja\nok,OK,Gut\n",
                     "terms.csv:2: empty key; row skipped",
                     {{"ok", "de", "Gut"}}},
        BadTableCase{"InvalidUtf8",
                     "Key,en,de\nyes,Yes,J\xC3\n",
                     "terms.csv:2: term \"yes\" (de) is not valid UTF-8",
                     {{"yes", "de", "J\xEF\xBF\xBD"}}},
        BadTableCase{
            "NoHeader", "", "terms.csv:1: no header row; no terms loaded", {{"yes", "en", "<missing>"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A repeated key is a warning, not an error, and the later row changes neither the text nor the
// order of terms.
TEST(TermTable, RepeatedKeyWarnsAndKeepsTheFirstRow) {
    LogCapture log;
    TermTable table = TermTable::Parse("Key,en\nyes,Yes\nno,No\nyes,Yep\n", "terms.csv");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"terms.csv:4: term \"yes\" appears again; the first row is kept"});
    EXPECT_EQ(Text(table, "yes", "en"), "Yes");
    EXPECT_EQ(table.terms(), (std::vector<std::string>{"yes", "no"}));
}

// The header's de_at is stored as de-AT, and lookups use that form.
TEST(TermTable, EmptyCellShowsEnglishAndRegionCodesAreCanonical) {
    TermTable table = TermTable::Parse("Key,en,de_at,fr\nyes,Yes,,Oui\nempty,,,\n", "terms.csv");
    EXPECT_EQ(table.languageCodes(), (std::vector<std::string>{"en", "de-AT", "fr"}));
    EXPECT_EQ(Text(table, "yes", "de-AT"), "Yes");
    // RawText returns the cell as stored, without the English fallback that Find applied one line
    // above.
    EXPECT_EQ(table.RawText("yes", table.LanguageIndex("de-AT")), "");
    EXPECT_EQ(Text(table, "yes", "fr"), "Oui");
    EXPECT_TRUE(table.Contains("empty"));
    EXPECT_EQ(Text(table, "empty", "fr"), "<missing>"); // no text in any language
    EXPECT_EQ(table.problemCount(), 0);
}

// Has compares only the start of the message, so a reason may follow the path.
TEST(TermTable, UnreadableFileIsReported) {
    LogCapture log;
    TermTable table = TermTable::Load("/nonexistent/terms.csv");
    EXPECT_TRUE(table.terms().empty());
    EXPECT_TRUE(log.Has("terms.csv: cannot open the term table /nonexistent/terms.csv"));
}

// The stray quote breaks the row in its first cell. The quoted cell after it runs over a line
// break to the end of the text, so its second line must not come back as another row or problem.
TEST(TermTableCsv, BrokenRowEndingInAQuotedCellAtTheEndOfText) {
    // Found by fuzzing: skipping a broken row whose last cell is quoted and ends the text.
    auto doc = ReadCsv("a\"b,\"x\ny\"");
    EXPECT_TRUE(doc.rows.empty());
    ASSERT_EQ(doc.problems.size(), 1u);
    EXPECT_EQ(doc.problems[0].line, 1);
}
