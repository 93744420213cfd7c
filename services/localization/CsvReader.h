#pragma once
// Comma-separated tables as spreadsheets write them: quoted cells may hold commas, doubled quotes and
// line breaks. Every row and every problem carries the 1-based line on which it starts, so callers can
// report "terms.csv:12: ..." and keep the rows that are sound.

#include <string>
#include <string_view>
#include <vector>

namespace Services::Localization {

// One row of cells, with the line of the file on which it starts.
struct CsvRow {
    int line = 0;
    std::vector<std::string> cells;
};

// A problem found while reading, with the line on which the offending row (or quote) starts.
struct CsvProblem {
    int line = 0;
    std::string message;
};

struct CsvDocument {
    std::vector<CsvRow> rows;         // sound rows, in file order; blank lines are skipped
    std::vector<CsvProblem> problems; // rows that could not be read are left out of `rows`
};

// Reads `text` (UTF-8, optional byte-order mark, LF, CRLF or CR line ends; line ends inside quoted cells
// come out as LF). A stray quote inside an unquoted cell, or text after a closing quote, drops that row;
// an unclosed quote ends the document there.
CsvDocument ReadCsv(std::string_view text);

} // namespace Services::Localization
