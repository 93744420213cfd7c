#pragma once
// A comma-separated table keyed by one of its columns: for each row, the text in the key column maps to
// the row's other values, and the header tells which position each column name has in those values.
//
// Not the localization's term-table reader (services/localization/CsvReader.h), which reads
// spreadsheet-style quoting; this one keeps the framework's own, simpler rules:
//
// - A line is split at every comma into pieces. A value starts at a piece; while the text read so far
//   holds an odd number of double quotes, the next piece is joined on with its comma. Then every double
//   quote is removed ("a,b" reads as a,b; "" inside a value simply disappears: there is no escape for
//   a literal quote). A value whose quotes never pair up by the end of the line keeps them.
// - The first line is the header. The value equal to `key` (the last, if several) fixes the key
//   column: its piece index is the number of non-key columns before it. Every other value is a column;
//   its position counts the non-key columns before it, and a repeated name keeps its first position.
// - Every later line is a row. A row without a piece at the key index is ignored. Its key is that raw
//   piece (not unquoted, not joined). Its values fill one slot per non-key column, read from the pieces
//   in order with the key piece jumped over; slots the row does not reach stay empty. The first row with
//   a key wins.
// - A row whose key piece is its last while slots remain is malformed (there is no piece after the key
//   to read).
//
// Both maps start empty and accumulate over several Parse calls (the first entry of a name or key
// wins across calls too). Main thread, or one parser per thread.

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Halcyra::Utilities {

class CSVParser {
public:
    // A malformed row met by the text variant of Parse. Rows before it stay in the maps.
    class MalformedRowError : public std::runtime_error {
    public:
        MalformedRowError(const std::string& path, int line);
        int line() const { return m_line; }

    private:
        int m_line;
    };

    // Reads the file at `path` line by line ("\n", "\r\n" and "\r" end lines; a line end at the very
    // end adds no empty row). UTF-8 with or without its byte-order mark, or UTF-16 or UTF-32 when the
    // file starts with their byte-order mark. Never throws: every problem is logged through
    // LogManager.LogError and ends the parse, keeping the rows read before it:
    //   "Unable to read header of CSV file at {path}."             (an empty file)
    //   "Unable to locate key column '{key}' of CSV file at {path}."
    //   "Error parsing CSV file: {why}"  (missing file, a directory, unreadable, a line that is not
    //                                     UTF-8 text or holds a NUL byte, a malformed row)
    void Parse(const std::string& path, const std::string& key);

    // The same for `csv` already in memory; `path` names it in messages. Every "\r" is removed first and
    // the text is split at "\n", so a final line end gives an empty last row. The missing header or key
    // column is logged as above; a malformed row throws MalformedRowError.
    void Parse(const std::string& path, std::string_view csv, const std::string& key);

    // Key text → the row's values without the key column, one slot per non-key header column.
    const std::unordered_map<std::string, std::vector<std::string>>& values() const { return m_values; }
    // Column name → its position in those arrays.
    const std::unordered_map<std::string, int>& header() const { return m_header; }

private:
    // One parse call's reading of the header and rows.
    class Reader;

    std::unordered_map<std::string, std::vector<std::string>> m_values;
    std::unordered_map<std::string, int> m_header;
};

} // namespace Halcyra::Utilities
