/*
 * Turns comma-separated text into the parser's two maps. Both Parse variants hand their lines to a
 * Reader, the header first, because it sets the key index and column count that Row relies on. For
 * each line, Split records the pieces between commas with their quote counts, and ReadValue joins
 * pieces again where a comma lay inside quotes. The pieces are views into the current line, so a
 * line must be used up before the next one is fetched.
 */
#include "framework/utilities/CSVParser.h"

#include "framework/log/LogManager.h"
#include "framework/utilities/TextFileLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        // No increment here: ReadValue moves `piece` on, by more than one when a quoted value
        // contains commas.
        for (size_t piece = 0; piece < m_pieces.size();) {
            value = ReadValue(piece);
            if (value == m_key) {
                // The key takes no slot of its own, so `columns` stays as it is. The header
                // name,id,price with key id gives key index 1, and the positions name 0 and price
                // 1.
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
        std::vector<std::string> row;
        row.reserve(m_columns);
        size_t piece = 0;
        while (row.size() < m_columns && piece < m_pieces.size()) {
            // Steps over the key piece before reading on. With the header id,a,b and key id, the
            // row 7,x fills a and leaves b empty, while the row 7 alone throws.
            if (piece == m_keyIndex && ++piece == m_pieces.size())
                throw MalformedRowError(m_path, lineNumber);
            row.emplace_back(ReadValue(piece));
        }
        row.resize(m_columns);
        m_parser.m_values.try_emplace(std::string(key), std::move(row));
    }

private:
    struct Piece {
        std::string_view text;
        // Whether this count is odd or even decides if ReadValue joins the next piece on.
        size_t quotes;
    };

    // One pass over the line: pieces between commas and the quotes in each. With SSE2, sixteen bytes
    // are compared at a time and the commas and quotes among them taken from bit masks.
    void Split(std::string_view line) {
        m_pieces.clear();
        const char* begin = line.data();
        const size_t size = line.size();
        size_t start = 0, quotes = 0, i = 0;
#if defined(__SSE2__)
        const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"');
        for (; i + 16 <= size; i += 16) {
            // A line can start at any address, hence the unaligned load; the loop condition keeps
            // the sixteen bytes inside the line.
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
            auto commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
            auto quoteBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
            // Bit n of either mask stands for byte i + n, and the lowest comma is taken first. If
            // a block starts with a"b",c the comma is bit 4 and the quotes are bits 1 and 3, so
            // `before` is binary 1111, the piece a"b" gets two quotes and the next piece starts at
            // byte 5.
            while (commas) {
                unsigned bit = static_cast<unsigned>(__builtin_ctz(commas));
                unsigned before = (1u << bit) - 1;
                quotes += static_cast<size_t>(__builtin_popcount(quoteBits & before));
                // Drops the quotes just counted, so that the next comma in this block does not
                // count them again.
                quoteBits &= ~before;
                m_pieces.push_back({std::string_view(begin + start, i + bit - start), quotes});
                start = i + bit + 1;
                quotes = 0;
                commas &= commas - 1;
            }
            // Quotes behind the block's last comma belong to a piece that is still open, so they
            // carry over into the next block or the tail loop.
            quotes += static_cast<size_t>(__builtin_popcount(quoteBits));
        }
#endif
        // Takes the last bytes, fewer than sixteen, or the whole line without SSE2, continuing
        // with the same `start` and `quotes`.
        for (; i < size; ++i) {
            if (begin[i] == ',') {
                m_pieces.push_back({std::string_view(begin + start, i - start), quotes});
                start = i + 1;
                quotes = 0;
            } else if (begin[i] == '"') {
                ++quotes;
            }
        }
        // The last piece has no comma after it. This push also gives an empty line one empty
        // piece, so `m_pieces` is never empty after Split.
        m_pieces.push_back({std::string_view(begin + start, size - start), quotes});
    }

    // The value starting at piece `at`; `at` moves past the last piece it used.
    std::string ReadValue(size_t& at) const {
        size_t first = at, last = at;
        size_t quotes = m_pieces[first].quotes;
        // The text "a,b" arrives as two pieces with one quote each; the first count is odd, so the
        // second is added and the total of 2 ends the join.
        while (quotes % 2 == 1 && last + 1 < m_pieces.size())
            quotes += m_pieces[++last].quotes;
        at = last + 1;
        const char* begin = m_pieces[first].text.data();
        // Neighbouring pieces lie in the same line one comma apart, so a view from the first one's
        // start to the last one's end brings the commas back without copying.
        std::string_view joined(begin, static_cast<size_t>(m_pieces[last].text.data() - begin) +
                                           m_pieces[last].text.size());
        if (quotes == 0 || quotes % 2 == 1) return std::string(joined);
        // The common case of one enclosing pair needs no scan. Two quotes mean at least two
        // characters, so the length below cannot wrap around.
        if (quotes == 2 && joined.front() == '"' && joined.back() == '"')
            return std::string(joined.substr(1, joined.size() - 2));
        std::string out(joined.size() - quotes, '\0');
        char* to = out.data();
        for (char c : joined)
            if (c != '"') *to++ = c;
        return out;
    }

    CSVParser& m_parser;
    // Held by reference: the strings given to Parse must outlive the Reader.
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
        // Once the first rows tell the average row length, room for the rest of the file's keys is made
        // at once instead of rehashing the table as it grows.
        constexpr int kSampleRows = 512;
        size_t sampleBytes = 0;
        while (lines.Next(line)) {
            reader.Row(line, lines.lineNumber());
            if (lines.lineNumber() <= kSampleRows + 1) {
                sampleBytes += line.size() + 1;
                if (lines.lineNumber() == kSampleRows + 1 && lines.fileSize() > 0)
                    m_values.reserve(m_values.size() + lines.fileSize() / (sampleBytes / kSampleRows + 1));
            }
        }
    } catch (const std::exception& e) {
        HLOG_ERROR("Error parsing CSV file: {0}", e.what());
    }
}

void CSVParser::Parse(const std::string& path, std::string_view csv, const std::string& key) {
    // Declared outside the branch because `csv` becomes a view of it and is read until the end of
    // the function.
    std::string withoutReturns;
    if (csv.find('\r') != std::string_view::npos) {
        withoutReturns.reserve(csv.size());
        for (char c : csv)
            if (c != '\r') withoutReturns.push_back(c);
        csv = withoutReturns;
    }
    // Every row after the header ends a line: room for that many keys at once instead of rehashing.
    m_values.reserve(m_values.size() + static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')));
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
        // After a closing '\n' this equals the size of the text, which find and substr both
        // accept; the next turn then reads an empty line and stops.
        start = end + 1;
    }
}

} // namespace Halcyra::Utilities
