/*
 * Reads a file in chunks and hands out its lines as views into one buffer. The constructor loads
 * the first chunk and picks the encoding from the byte-order mark; UTF-8 stays streamed, while
 * UTF-16 and UTF-32 are decoded to UTF-8 up front, so Next searches a single format. Next looks
 * for a line end, calls Fill when the buffer holds none, and checks the line before returning.
 * m_pos is where unreturned text starts; Fill moves that text to the front, which ends the life of
 * earlier views.
 */
#include "framework/utilities/TextFileLines.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Halcyra::Utilities {

namespace {

// Bytes asked for per read. A line longer than this makes the buffer grow by further chunks until
// its end is found.
constexpr size_t kChunk = 1 << 20;

// `bytes` (without their byte-order mark) decoded from `encoding` into UTF-8; false when they are not
// valid text in that encoding.
bool DecodeToUtf8(std::string_view bytes, const char* encoding, std::string& out) {
    // ICU takes lengths as int32_t.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(encoding, &status), &ucnv_close);
    if (U_FAILURE(status)) return false;
    // ICU's default replaces bad input with a substitute character; the stop callback turns it
    // into an error instead.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const auto length = static_cast<int32_t>(bytes.size());
    // A first pass without a target only measures. U_BUFFER_OVERFLOW_ERROR is its normal outcome,
    // so just the other failures count.
    int32_t needed = ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    // ICU functions do nothing when handed a status that already holds a failure, so the overflow
    // must be cleared before the second pass.
    status = U_ZERO_ERROR;
    ucnv_reset(converter.get());
    // One unit more than the text, for the terminating NUL ICU writes.
    std::vector<UChar> units(static_cast<size_t>(needed) + 1);
    ucnv_toUChars(converter.get(), units.data(), needed + 1, bytes.data(), length, &status);
    if (U_FAILURE(status)) return false;
    out.clear();
    icu::UnicodeString(units.data(), needed).toUTF8String(out);
    return true;
}

// True when the eight bytes of `word` hold a zero byte or one with its top bit set.
inline bool NeedsCheck(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // Subtracting 1 from a zero byte borrows and sets its top bit, while 0x41 becomes 0x40 and
    // stays clear. The borrow can also mark the byte above a zero, which does no harm since the
    // word already needs the check.
    return ((word - ones) & ~word & highs) || (word & highs);
}

// Offset of the first "\n" or "\r" in `text`, or npos. Most files have no "\r": memchr finds the "\n",
// then only the line before it is searched for a "\r".
size_t FindLineEnd(std::string_view text) {
    const char* begin = text.data();
    const void* newline = std::memchr(begin, '\n', text.size());
    size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - begin) : text.size();
    // In "a\rb\n" the "\n" is at 3, and the search before it finds the "\r" at 1, which wins.
    const void* cr = std::memchr(begin, '\r', end);
    if (cr) return static_cast<size_t>(static_cast<const char*>(cr) - begin);
    return newline ? end : std::string_view::npos;
}

} // namespace

size_t FirstNonTextByte(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        if (i + 8 <= size) {
            std::uint64_t word;
            // Copied because the address may not be aligned for a 64-bit read. Eight ASCII bytes
            // without a NUL are skipped at once; otherwise one character is decoded and the fast
            // path is tried again.
            std::memcpy(&word, bytes + i, 8);
            if (!NeedsCheck(word)) {
                i += 8;
                continue;
            }
        }
        const std::uint8_t* at = bytes + i;
        int32_t used = 0;
        // A UTF-8 character has at most 4 bytes, and the limit keeps U8_NEXT inside the text: a
        // sequence cut off at the end comes back negative.
        const auto available = static_cast<int32_t>(std::min<size_t>(size - i, 4));
        UChar32 c;
        U8_NEXT(at, used, available, c);
        if (c <= 0) return i; // negative: ill-formed; zero: NUL
        i += static_cast<size_t>(used);
    }
    return std::string_view::npos;
}

TextFileLines::TextFileLines(const std::string& path) : m_path(path) {
    // The error_code overloads do not throw filesystem errors, so failures here are reported
    // through Fail.
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) Fail("Could not find file '" + path + "'.");
    if (std::filesystem::is_directory(status)) Fail("'" + path + "' is a directory, not a file.");
    m_fileSize = static_cast<size_t>(std::filesystem::file_size(path, error));
    if (error) m_fileSize = 0;
    m_in.open(path, std::ios::binary);
    if (!m_in) Fail("Could not open '" + path + "': " + std::strerror(errno) + ".");

    Fill();
    std::string_view start(m_buffer);
    const char* encoding = nullptr;
    size_t mark = 0;
    if (start.starts_with("\xEF\xBB\xBF")) {
        mark = 3;
    } else if (start.starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
        encoding = "UTF-32LE", mark = 4;
    } else if (start.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        encoding = "UTF-32BE", mark = 4;
    } else if (start.starts_with("\xFF\xFE")) {
        encoding = "UTF-16LE", mark = 2;
    } else if (start.starts_with("\xFE\xFF")) {
        encoding = "UTF-16BE", mark = 2;
    }
    m_pos = mark;
    if (!encoding) return;
    // Files of these encodings are rare: decode them whole.
    while (Fill()) {
    }
    std::string text;
    if (!DecodeToUtf8(std::string_view(m_buffer).substr(mark), encoding, text))
        Fail("'" + path + "' is not valid " + encoding + " text.");
    m_buffer = std::move(text);
    m_pos = 0;
}

bool TextFileLines::Fill() {
    if (m_eof) return false;
    if (m_pos > 0) {
        // Shifts the buffer, so callers must recompute offsets from m_pos after a Fill.
        m_buffer.erase(0, m_pos);
        m_pos = 0;
    }
    size_t had = m_buffer.size();
    m_buffer.resize(had + kChunk);
    m_in.read(m_buffer.data() + had, static_cast<std::streamsize>(kChunk));
    auto got = static_cast<size_t>(m_in.gcount());
    m_buffer.resize(had + got);
    if (m_in.bad()) Fail("Could not read '" + m_path + "'.");
    // Set only when a read runs past the end. A file of exactly one chunk needs a second Fill,
    // which gets 0 bytes and returns false.
    if (m_in.eof()) m_eof = true;
    return got > 0 || !m_eof;
}

bool TextFileLines::Next(std::string_view& line) {
    size_t searchFrom = m_pos;
    for (;;) {
        size_t end = FindLineEnd(std::string_view(m_buffer).substr(searchFrom));
        // FindLineEnd counts from searchFrom; this makes it an offset into the buffer.
        if (end != std::string::npos) end += searchFrom;
        if (end != std::string::npos) {
            size_t next = end + 1;
            if (m_buffer[end] == '\r') {
                if (next == m_buffer.size() && !m_eof) { // a "\n" may follow in the next chunk
                    // The "\r" is remembered relative to m_pos because Fill moves the text. The
                    // search then finds it again, this time with its next byte loaded or the end
                    // known.
                    size_t offset = end - m_pos;
                    Fill();
                    searchFrom = m_pos + offset;
                    continue;
                }
                if (next < m_buffer.size() && m_buffer[next] == '\n') ++next;
            }
            line = std::string_view(m_buffer).substr(m_pos, end - m_pos);
            m_pos = next;
            break;
        }
        if (!m_eof) {
            // These bytes hold no line end, so the next search starts behind them and a long line
            // is not scanned again for each chunk.
            size_t scanned = m_buffer.size() - m_pos;
            Fill();
            searchFrom = m_pos + scanned;
            continue;
        }
        // "a\nb" gives "a", then "b" from the lines below, then false; "a\n" has nothing left
        // after "a".
        if (m_pos >= m_buffer.size()) return false;
        line = std::string_view(m_buffer).substr(m_pos);
        m_pos = m_buffer.size();
        break;
    }
    // Counted before the check so that the message names the bad line. m_pos is already past it,
    // so a caller that catches the error and calls again gets the following line.
    ++m_lineNumber;
    if (size_t bad = FirstNonTextByte(line); bad != std::string_view::npos) {
        Fail("'" + m_path + "' line " + std::to_string(m_lineNumber) +
             (line[bad] == '\0' ? " holds a NUL byte: not a text file." : " is not valid UTF-8 text."));
    }
    return true;
}

void TextFileLines::Fail(const std::string& why) const {
    throw std::runtime_error(why);
}

} // namespace Halcyra::Utilities
