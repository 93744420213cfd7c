#pragma once
// A text file read line by line, as the platform's text reader reads it: UTF-8 with or without its
// byte-order mark, or UTF-16 / UTF-32 (either byte order) when the file starts with their mark; lines
// end at "\n", "\r\n" or "\r", and a line end at the very end of the file adds no empty line.
//
// Each line is checked to be text: a line that is not valid UTF-8 or holds a NUL byte (a binary file)
// is an error, as are a missing file, a directory and a failed read. Errors are std::runtime_error
// with a message naming the file and, for bad text, the line.

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

namespace Halcyra::Utilities {

class TextFileLines {
public:
    // Opens the file and reads its byte-order mark.
    explicit TextFileLines(const std::string& path);

    // The next line without its line end, valid until the next call; false after the last line.
    bool Next(std::string_view& line);
    // 1-based number of the line Next returned last (0 before the first).
    int lineNumber() const { return m_lineNumber; }
    // Size of the file in bytes, as it was when opened.
    size_t fileSize() const { return m_fileSize; }

private:
    // Reads more of the file onto the end of the buffer; false at the end of the file.
    bool Fill();
    [[noreturn]] void Fail(const std::string& why) const;

    std::string m_path;
    std::ifstream m_in;
    std::string m_buffer; // read but not yet returned: [m_pos, size)
    size_t m_pos = 0;
    bool m_eof = false;
    int m_lineNumber = 0;
    size_t m_fileSize = 0;
};

// Offset of the first byte of `text` that is a NUL or starts an ill-formed UTF-8 sequence; npos when
// the whole text is sound.
size_t FirstNonTextByte(std::string_view text);

} // namespace Halcyra::Utilities
