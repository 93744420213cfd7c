#include "services/localization/CsvReader.h"

namespace Services::Localization {

namespace {

// Walks the text once; `m_line` always names the line the cursor is on.
class CsvScanner {
public:
    explicit CsvScanner(std::string_view text) : m_text(text) {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
    }

    CsvDocument Run() {
        while (!AtEnd()) {
            if (AtLineEnd()) { // blank line
                SkipLineEnd();
                continue;
            }
            if (!ReadRow()) break;
        }
        return std::move(m_doc);
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    bool AtLineEnd() const { return !AtEnd() && (m_text[m_pos] == '\n' || m_text[m_pos] == '\r'); }

    // Consumes one LF, CRLF or CR.
    void SkipLineEnd() {
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') ++m_pos;
        ++m_pos;
        ++m_line;
    }

    // Drops the rest of a broken row: cells are still delimited (a quoted cell may hide a line end), but
    // stray quotes count as text. Returns false when a quote opened here never closes.
    bool SkipRest() {
        std::string ignored;
        bool cellStart = false;
        while (!AtEnd()) {
            if (cellStart && m_text[m_pos] == '"') {
                int line = m_line;
                if (!ReadQuoted(ignored)) {
                    Problem(line, "unclosed quote; the rest of the file is ignored");
                    return false;
                }
                if (AtEnd()) break;
            }
            if (AtLineEnd()) {
                SkipLineEnd();
                return true;
            }
            cellStart = m_text[m_pos] == ',';
            ++m_pos;
        }
        return true;
    }

    void Problem(int line, std::string message) { m_doc.problems.push_back({line, std::move(message)}); }

    // Reads one row. Returns false when the document cannot be read any further.
    bool ReadRow() {
        CsvRow row;
        row.line = m_line;
        for (;;) {
            std::string cell;
            int cellLine = m_line;
            if (!AtEnd() && m_text[m_pos] == '"') {
                if (!ReadQuoted(cell)) {
                    Problem(cellLine, "unclosed quote; the rest of the file is ignored");
                    return false;
                }
                if (!AtEnd() && m_text[m_pos] != ',' && !AtLineEnd()) {
                    Problem(row.line, "text after a closing quote in cell " +
                                          std::to_string(row.cells.size() + 1) + "; row skipped");
                    return SkipRest();
                }
            } else if (!ReadPlain(cell)) {
                Problem(row.line, "quote inside an unquoted cell " + std::to_string(row.cells.size() + 1) +
                                      "; row skipped");
                return SkipRest();
            }
            row.cells.push_back(std::move(cell));
            if (AtEnd()) break;
            if (AtLineEnd()) {
                SkipLineEnd();
                break;
            }
            ++m_pos; // the comma
        }
        m_doc.rows.push_back(std::move(row));
        return true;
    }

    // Reads up to the next comma or line end. False on a quote, which only a quoted cell may hold.
    bool ReadPlain(std::string& cell) {
        size_t start = m_pos;
        while (!AtEnd() && m_text[m_pos] != ',' && !AtLineEnd()) {
            if (m_text[m_pos] == '"') return false;
            ++m_pos;
        }
        cell.assign(m_text.substr(start, m_pos - start));
        return true;
    }

    // Reads a quoted cell, cursor on its opening quote. False when the closing quote never comes.
    bool ReadQuoted(std::string& cell) {
        ++m_pos;
        while (!AtEnd()) {
            char c = m_text[m_pos];
            if (c == '"') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                    cell += '"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return true;
            }
            if (c == '\n' || c == '\r') { // line ends inside a cell become LF
                SkipLineEnd();
                cell += '\n';
                continue;
            }
            cell += c;
            ++m_pos;
        }
        return false;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
    CsvDocument m_doc;
};

} // namespace

CsvDocument ReadCsv(std::string_view text) {
    return CsvScanner(text).Run();
}

} // namespace Services::Localization
