/*
 * Compares the element counts in an OFF header with the size of the file and throws when they
 * cannot fit. Check reads the size and the start of the file, and CheckOff takes the keyword and
 * two counts from it token by token. Whatever it does not recognise passes through to the
 * importer.
 */
#include "modelimport/DeclaredSizeCheck.h"

#include "modelimport/ModelImportError.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Halcyra {

namespace {
// The next token of an OFF header, comments ("#" to the end of the line) skipped.
std::string NextToken(const std::string& text, size_t& at) {
    // Comments and blanks can alternate, so the loop runs until a token starts or the text ends.
    // At the end of the text the result is an empty string, which IsCount turns down.
    while (at < text.size()) {
        if (text[at] == '#') {
            while (at < text.size() && text[at] != '\n')
                ++at;
        } else if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        } else {
            break;
        }
    }
    size_t start = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '#')
        ++at;
    return text.substr(start, at - start);
}

bool IsCount(const std::string& token) {
    // Twenty digits are enough for any 64-bit value. A larger twenty-digit number makes strtoull
    // return its maximum, which the limit in CheckOff then refuses.
    if (token.empty() || token.size() > 20) return false;
    for (char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void CheckOff(const std::string& filepath, const std::string& head, std::uintmax_t size) {
    size_t at = 0;
    std::string keyword = NextToken(head, at);
    if (keyword.size() < 3 || keyword.compare(keyword.size() - 3, 3, "OFF") != 0) return;
    if (keyword.rfind("4", 0) == 0 || keyword.find("n") != std::string::npos) return; // other layouts
    std::string vertices = NextToken(head, at), faces = NextToken(head, at);
    if (!IsCount(vertices) || !IsCount(faces)) return;
    const unsigned long long v = std::strtoull(vertices.c_str(), nullptr, 10),
                             f = std::strtoull(faces.c_str(), nullptr, 10);
    // The smallest vertex line is "0 0 0\n", the smallest face line "1 0\n".
    constexpr unsigned long long LIMIT = 0xffffffffull;
    // The limit is tested first and keeps the sum far below 64-bit overflow. For 8 vertices and 6
    // faces the least size is 8 * 6 + 6 * 4 = 72 bytes; the header's own bytes are not counted,
    // which leaves a little slack.
    if (v > LIMIT || f > LIMIT || v * 6 + f * 4 > size)
        throw ModelImportError("Model " + filepath + " declares " + vertices + " vertices and " + faces +
                               " faces, more than its " + std::to_string(size) + " bytes can hold");
}
} // namespace

void DeclaredSizeCheck::Check(const std::string& filepath) {
    std::error_code e;
    const std::uintmax_t size = std::filesystem::file_size(filepath, e);
    if (e) return; // the importer reports unreadable files itself
    std::ifstream in(filepath, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    CheckOff(filepath, head, size);
}

} // namespace Halcyra
