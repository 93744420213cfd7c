/*
 * Builds a map from term key to one text per language out of CSV text, and looks texts up with
 * English as the fallback. Load passes the content of a file to Parse, which needs a usable header
 * before any row: ReadHeader fixes the language list, and AddRow sizes and fills each row by it.
 * Faulty columns, rows and cells are logged, counted and worked around, so the rest of the table
 * stays usable. Lookups return views into the stored strings, valid only while the table keeps
 * them unchanged.
 */
#include "services/localization/TermTable.h"

#include "host/Log.h"
#include "services/localization/CsvReader.h"
#include "services/localization/LanguageCodes.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <fstream>
#include <sstream>

namespace Services::Localization {

// Where each language's text sits in a row.
struct TermTable::Header {
    // Parallel to the language list, with gaps where a column was ignored: for a key column
    // followed by "de", an unknown code and "en", this holds {1, 3}.
    std::vector<int> columns; // row cell index per language index
    // Includes ignored columns, because rows are compared with the header as it was written.
    size_t width = 0;         // cells in the header row
};

namespace {

bool IsWellFormedUtf8(const std::string& text) {
    int32_t i = 0, length = static_cast<int32_t>(text.size());
    while (i < length) {
        UChar32 c;
        // Moves i past the sequence it reads and gives a negative value for an ill-formed one,
        // including one cut off by the end of the text.
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// Going through UTF-16 puts U+FFFD in place of ill-formed sequences, so the rest of the text
// survives.
std::string ReplaceIllFormed(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUTF8String(out);
    return out;
}

} // namespace

void TermTable::Report(std::string_view source, int line, const std::string& message, bool warning) {
    ++m_problems;
    std::string text = std::string(source) + ":" + std::to_string(line) + ": " + message;
    if (warning) {
        Host::Log::Warning(text);
    } else {
        Host::Log::Error(text);
    }
}

TermTable TermTable::Load(const std::string& path) {
    // When the path has no slash, npos + 1 wraps to 0 and the full path serves as the name in
    // messages.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        TermTable table;
        ++table.m_problems;
        Host::Log::Error(name + ": cannot open the term table " + path + "; no terms loaded");
        return table;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name);
}

TermTable TermTable::Parse(std::string_view text, std::string_view sourceName) {
    TermTable table;
    CsvDocument doc = ReadCsv(text);
    for (const CsvProblem& problem : doc.problems)
        table.Report(sourceName, problem.line, problem.message);
    if (doc.rows.empty()) {
        table.Report(sourceName, 1, "no header row; no terms loaded");
        return table;
    }
    Header header;
    if (!table.ReadHeader(doc.rows.front().cells, doc.rows.front().line, sourceName, header)) return table;
    for (size_t i = 1; i < doc.rows.size(); ++i) {
        // The cells are moved out, as the document is not read again. AddRow takes them by value
        // so it can repair and move single texts.
        table.AddRow(header, std::move(doc.rows[i].cells), doc.rows[i].line, sourceName);
    }
    return table;
}

bool TermTable::ReadHeader(const std::vector<std::string>& cells, int line, std::string_view source,
                           Header& header) {
    if (cells.empty() || cells[0] != KEY_COLUMN) {
        Report(source, line,
               "missing column \"" + std::string(KEY_COLUMN) +
                   "\" (the header must start with it); "
                   "no terms loaded");
        return false;
    }
    header.width = cells.size();
    for (size_t i = 1; i < cells.size(); ++i) {
        std::string code = CanonicalLanguageCode(cells[i]);
        if (code.empty()) {
            Report(source, line,
                   "unknown language code \"" + cells[i] + "\" in column " + std::to_string(i + 1) +
                       "; column ignored");
            continue;
        }
        // Compares canonical codes, so "de_at" and "de-AT" count as the same language and the
        // first column is kept.
        if (LanguageIndex(code) >= 0) {
            Report(source, line,
                   "language \"" + code + "\" appears twice; column " + std::to_string(i + 1) + " ignored");
            continue;
        }
        // Both lists grow together; this keeps a language index valid for either of them.
        m_languages.push_back(code);
        header.columns.push_back(static_cast<int>(i));
    }
    // A missing English column is reported but does not stop loading. The index stays -1, and Find
    // then has no fallback for empty texts.
    m_english = LanguageIndex(FALLBACK_LANGUAGE);
    if (m_english < 0) {
        Report(source, line,
               "missing column \"" + std::string(FALLBACK_LANGUAGE) + "\" (the fallback language)");
    }
    return true;
}

void TermTable::AddRow(const Header& header, std::vector<std::string> cells, int line,
                       std::string_view source) {
    if (cells.empty() || cells[0].empty()) {
        Report(source, line, "empty key; row skipped");
        return;
    }
    // A reference into the first cell, still intact when the row is stored below, because language
    // columns start at 1 and only their cells are moved from.
    const std::string& key = cells[0];
    if (m_terms.count(key)) {
        Report(source, line, "term \"" + key + "\" appears again; the first row is kept", true);
        return;
    }
    // An extra cell, such as one made by an unquoted comma, can shift the cells after it into the
    // wrong language. With a header of 4 cells, a row of 5 therefore keeps only its English
    // column, while a row of 3 just leaves the last language empty.
    bool tooMany = cells.size() > header.width;
    if (cells.size() != header.width) {
        Report(source, line,
               "term \"" + key + "\" has " + std::to_string(cells.size()) + " cells, the header has " +
                   std::to_string(header.width) +
                   (tooMany ? "; only its English text is kept" : "; missing languages use English"));
    }
    // Sized for all languages up front, so skipped cells stay as empty strings, which Find treats
    // as missing.
    std::vector<std::string> texts(m_languages.size());
    for (size_t lang = 0; lang < m_languages.size(); ++lang) {
        size_t column = static_cast<size_t>(header.columns[lang]);
        if (column >= cells.size() || (tooMany && static_cast<int>(lang) != m_english)) continue;
        std::string& cell = cells[column];
        if (!IsWellFormedUtf8(cell)) {
            Report(source, line, "term \"" + key + "\" (" + m_languages[lang] + ") is not valid UTF-8");
            cell = ReplaceIllFormed(cell);
        }
        texts[lang] = std::move(cell);
    }
    // Reached only by rows that are kept, so the order list and the map hold the same keys,
    // without duplicates.
    m_order.push_back(key);
    m_terms.emplace(key, std::move(texts));
}

// Matches the exact string, so callers must pass a canonical code: "de_AT" does not find "de-AT".
int TermTable::LanguageIndex(std::string_view code) const {
    for (size_t i = 0; i < m_languages.size(); ++i)
        if (m_languages[i] == code) return static_cast<int>(i);
    return -1;
}

// Gives the stored text without the English fallback. An unknown term, an index out of range and
// an empty cell all give an empty view and cannot be told apart here.
std::string_view TermTable::RawText(std::string_view term, int languageIndex) const {
    auto it = m_terms.find(std::string(term));
    if (it == m_terms.end() || languageIndex < 0 || static_cast<size_t>(languageIndex) >= it->second.size())
        return {};
    return it->second[languageIndex];
}

std::optional<std::string_view> TermTable::Find(std::string_view term, int languageIndex) const {
    auto it = m_terms.find(std::string(term));
    if (it == m_terms.end()) return std::nullopt;
    const std::vector<std::string>& texts = it->second;
    // An empty text counts as missing: an empty German cell gives the English text, and if that is
    // empty too the result is the same as for an unknown term. An index of -1 skips straight to
    // English.
    if (languageIndex >= 0 && static_cast<size_t>(languageIndex) < texts.size() &&
        !texts[languageIndex].empty())
        return texts[languageIndex];
    if (m_english >= 0 && !texts[m_english].empty()) return texts[m_english];
    return std::nullopt;
}

} // namespace Services::Localization
