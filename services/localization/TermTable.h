#pragma once
// A term table: one row per term, one column per language, as a CSV file with the header
// "Key,en,de,..." (see content/localization/README.md).
//
// Reading never fails as a whole. Problems are logged as errors naming the file and line
// ("terms.csv:12: ...") and the sound part of the table is kept:
// - no "Key" column: the table holds nothing;
// - no "en" column: reported; the other languages are kept (English lookups then miss);
// - a header cell that is no known language code, or a repeated one: that column is ignored;
// - a row with fewer cells than the header: its missing languages fall back to English;
// - a row with more cells: only its key and English text are kept;
// - an empty key, or a row the CSV reader rejects (stray or unclosed quote): the row is dropped;
// - a repeated key: a warning, the first row wins;
// - ill-formed UTF-8 in a cell: reported, the bytes become U+FFFD.
// An empty cell means "not translated": lookups give the English text instead.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Services::Localization {

class TermTable {
public:
    // The column that names the terms, and the language every other one falls back to.
    static constexpr std::string_view KEY_COLUMN = "Key";
    static constexpr std::string_view FALLBACK_LANGUAGE = "en";

    // Reads a table from text; `sourceName` prefixes every message ("terms.csv").
    static TermTable Parse(std::string_view text, std::string_view sourceName);
    // Reads a table from a file; a file that cannot be opened is reported and gives an empty table.
    static TermTable Load(const std::string& path);

    // Canonical codes of the table's languages, in column order.
    const std::vector<std::string>& languageCodes() const { return m_languages; }
    // Column index of a canonical language code, or -1.
    int LanguageIndex(std::string_view code) const;

    // The text of `term` in language `languageIndex`, falling back to English when that cell is empty.
    // Empty when the table has no such term or neither cell has text.
    std::optional<std::string_view> Find(std::string_view term, int languageIndex) const;
    // The cell itself, without the English fallback: empty when not translated or not held.
    std::string_view RawText(std::string_view term, int languageIndex) const;
    bool Contains(std::string_view term) const { return m_terms.count(std::string(term)) != 0; }

    // Every term key, in file order.
    const std::vector<std::string>& terms() const { return m_order; }
    // Number of problems reported while reading (errors and warnings).
    int problemCount() const { return m_problems; }

private:
    struct Header;
    bool ReadHeader(const std::vector<std::string>& cells, int line, std::string_view source, Header& header);
    void AddRow(const Header& header, std::vector<std::string> cells, int line, std::string_view source);
    void Report(std::string_view source, int line, const std::string& message, bool warning = false);

    std::vector<std::string> m_languages;
    std::unordered_map<std::string, std::vector<std::string>> m_terms; // cells by language index
    std::vector<std::string> m_order;
    int m_english = -1;
    int m_problems = 0;
};

} // namespace Services::Localization
