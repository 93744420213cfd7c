#include "framework/utilities/CSVParser.h"

#include "framework/log/LogManager.h"
#include "framework/utilities/TextFileLines.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace Halcyra::Utilities {

CSVParser::MalformedRowError::MalformedRowError(const std::string& path, int line)
    : std::runtime_error("Row " + std::to_string(line) + " of " + path +
                         " ends at its key column while values are missing."),
      m_line(line) {}

class CSVParser::Reader {
public:
    Reader(CSVParser& parser, const std::string& path, const std::string& key)
        : m_parser(parser), m_path(path), m_key(key) {}

    // Reads the header line; false (logged) when it has no column named `key`.
    bool Header(std::string_view line) {
        Split(line);
        bool found = false;
        int columns = 0;
        std::string value;
        for (size_t piece = 0; piece < m_pieces.size();) {
            ReadValue(piece, value);
            if (value == m_key) {
                m_keyIndex = static_cast<size_t>(columns);
                found = true;
                continue;
            }
            m_parser.m_header.try_emplace(value, columns);
            ++columns;
        }
        m_columns = static_cast<size_t>(columns);
        if (!found) HLOG_ERROR("Unable to locate key column '{0}' of CSV file at {1}.", m_key, m_path);
        return found;
    }

    // Reads one row; throws MalformedRowError.
    void Row(std::string_view line, int lineNumber) {
        Split(line);
        if (m_pieces.size() <= m_keyIndex) return;
        std::string_view key = m_pieces[m_keyIndex].text;
        std::vector<std::string> row(m_columns);
        size_t piece = 0;
        for (size_t slot = 0; slot < m_columns && piece < m_pieces.size(); ++slot) {
            if (piece == m_keyIndex && ++piece == m_pieces.size())
                throw MalformedRowError(m_path, lineNumber);
            ReadValue(piece, row[slot]);
        }
        m_parser.m_values.try_emplace(std::string(key), std::move(row));
    }

private:
    struct Piece {
        std::string_view text;
        size_t quotes;
    };

    void Split(std::string_view line) {
        m_pieces.clear();
        size_t start = 0;
        for (;;) {
            size_t comma = line.find(',', start);
            std::string_view text =
                line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
            m_pieces.push_back({text, static_cast<size_t>(std::count(text.begin(), text.end(), '"'))});
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }

    // The value starting at piece `at` into `out`; `at` moves past the last piece it used.
    void ReadValue(size_t& at, std::string& out) const {
        size_t first = at, last = at;
        size_t quotes = m_pieces[first].quotes;
        while (quotes % 2 == 1 && last + 1 < m_pieces.size())
            quotes += m_pieces[++last].quotes;
        at = last + 1;
        const char* begin = m_pieces[first].text.data();
        std::string_view joined(begin, static_cast<size_t>(m_pieces[last].text.data() - begin) +
                                           m_pieces[last].text.size());
        if (quotes == 0 || quotes % 2 == 1) {
            out.assign(joined);
            return;
        }
        out.clear();
        out.reserve(joined.size() - quotes);
        for (char c : joined)
            if (c != '"') out.push_back(c);
    }

    CSVParser& m_parser;
    const std::string& m_path;
    const std::string& m_key;
    std::vector<Piece> m_pieces;
    size_t m_keyIndex = 0;
    size_t m_columns = 0;
};

void CSVParser::Parse(const std::string& path, const std::string& key) {
    try {
        TextFileLines lines(path);
        std::string_view line;
        if (!lines.Next(line)) {
            HLOG_ERROR("Unable to read header of CSV file at {0}.", path);
            return;
        }
        Reader reader(*this, path, key);
        if (!reader.Header(line)) return;
        while (lines.Next(line))
            reader.Row(line, lines.lineNumber());
    } catch (const std::exception& e) {
        HLOG_ERROR("Error parsing CSV file: {0}", e.what());
    }
}

void CSVParser::Parse(const std::string& path, std::string_view csv, const std::string& key) {
    std::string withoutReturns;
    if (csv.find('\r') != std::string_view::npos) {
        withoutReturns.reserve(csv.size());
        for (char c : csv)
            if (c != '\r') withoutReturns.push_back(c);
        csv = withoutReturns;
    }
    Reader reader(*this, path, key);
    int lineNumber = 0;
    size_t start = 0;
    for (;;) {
        size_t end = csv.find('\n', start);
        std::string_view line = csv.substr(start, end == std::string_view::npos ? csv.npos : end - start);
        if (++lineNumber == 1) {
            if (!reader.Header(line)) return;
        } else {
            reader.Row(line, lineNumber);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

} // namespace Halcyra::Utilities
