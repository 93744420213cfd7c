/*
 * Turns a GLSL resource with custom directives into text that a GLSL compiler accepts, and parses
 * number lists for data blocks. ReadGlslSource lets Expander walk the main file line by line,
 * recursing into includes and collecting kernels, file names and data requests in one GlslSource.
 * KernelSource then derives the text of a single kernel from it and relies on the #version line
 * that ReadGlslSource has checked. Line numbering is preserved throughout with blank lines and
 * #line, so compiler messages point at the right file and line.
 */
#include "host/gpu/GlslSource.h"

#include "host/Resources.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace Host::Detail {

namespace {

constexpr int MAX_INCLUDE_DEPTH = 8;

// The casts to unsigned char matter, as std::isspace is undefined for negative char values. The
// carriage return of a CRLF line is trimmed too.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The rest of `line` after the directive `#<word>`, or nullopt when the line is not that directive.
std::optional<std::string_view> Directive(std::string_view line, std::string_view word) {
    line = Trim(line);
    if (line.empty() || line.front() != '#') return std::nullopt;
    line = Trim(line.substr(1));
    if (line.substr(0, word.size()) != word) return std::nullopt;
    std::string_view rest = line.substr(word.size());
    if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front()))) return std::nullopt;
    return Trim(rest);
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    // KernelSource defines the kernel's name as main, so a kernel cannot bear that name itself.
    return s != "main";
}

// Keeps the slash so that a file name can be appended directly: "a/b.comp" gives "a/", and a bare
// "b.comp" gives an empty string.
std::string Folder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes through references to the caller's source and error. After a failure the stack is not
// unwound, so an Expander is finished once Expand returns false.
struct Expander {
    GlslSource& out;
    std::string& error;
    std::vector<std::string> stack;

    bool Expand(const std::string& path, int fileIndex) {
        // Only files still open are compared, and by spelling. A circle whose path grows with each
        // round, as through "../", is ended by the depth limit instead.
        for (const std::string& open : stack) {
            if (open == path) {
                error = "\"" + path + "\" includes itself";
                return false;
            }
        }
        // The main file enters with an empty stack and an include at level 8 with 8 open files,
        // which passes; level 9 is refused.
        if (static_cast<int>(stack.size()) > MAX_INCLUDE_DEPTH) {
            error = "includes nest deeper than " + std::to_string(MAX_INCLUDE_DEPTH) + " at \"" + path + "\"";
            return false;
        }
        if (!Resources::Exists(path)) {
            error = "no file \"" + path + "\"";
            return false;
        }
        std::optional<std::string> text = Resources::ReadText(path);
        if (!text) {
            error = "\"" + path + "\" cannot be read";
            return false;
        }
        stack.push_back(path);
        std::istringstream lines(*text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            if (auto name = Directive(line, "pragma"); name && name->substr(0, 5) == "data ") {
                std::string_view rest = Trim(name->substr(5));
                std::size_t space = rest.find_first_of(" \t");
                std::string_view block = rest.substr(0, space);
                std::string_view file = space == std::string_view::npos ? "" : Trim(rest.substr(space));
                // The size test rejects a lone quote, which would otherwise serve as both the
                // opening and the closing one.
                if (!IsIdentifier(block) || file.size() < 2 || file.front() != '"' || file.back() != '"') {
                    error = path + ":" + std::to_string(number) +
                            ": #pragma data needs a block name and a quoted file name";
                    return false;
                }
                // The path is relative to the file holding the directive, as for includes, not to
                // the main file.
                out.data.push_back(
                    {std::string(block), Folder(path) + std::string(file.substr(1, file.size() - 2))});
                // A blank line takes the directive's place so that later lines keep their numbers.
                out.text += "\n";
                continue;
            }
            if (auto name = Directive(line, "pragma"); name && name->substr(0, 6) == "kernel") {
                std::string_view kernel = Trim(name->substr(6));
                if (!IsIdentifier(kernel)) {
                    error = path + ":" + std::to_string(number) + ": \"" + std::string(kernel) +
                            "\" cannot name a kernel";
                    return false;
                }
                out.kernels.emplace_back(kernel);
                out.text += "\n"; // keeps the line count
                continue;
            }
            if (auto include = Directive(line, "include")) {
                if (include->size() < 2 || include->front() != '"' || include->back() != '"') {
                    error = path + ":" + std::to_string(number) + ": #include needs a quoted file name";
                    return false;
                }
                std::string target = Folder(path) + std::string(include->substr(1, include->size() - 2));
                // The index is taken before the push: the main file is 0 and the first include 1.
                // A file included twice gets two indices.
                int index = static_cast<int>(out.files.size());
                out.files.push_back(target);
                out.text += "#line 1 " + std::to_string(index) + "\n";
                if (!Expand(target, index)) return false;
                out.text += "#line " + std::to_string(number + 1) + " " + std::to_string(fileIndex) + "\n";
                continue;
            }
            out.text += line;
            // getline strips the newline. Adding it even after the last line makes sure a
            // following #line starts on a line of its own.
            out.text += '\n';
        }
        // Closing the file allows a later include of it, whose text is then inserted again.
        stack.pop_back();
        return true;
    }
};

} // namespace

std::optional<GlslSource> ReadGlslSource(std::string_view resourcePath, std::string& error) {
    GlslSource source;
    source.path = std::string(resourcePath);
    source.files.push_back(source.path);
    Expander expander{source, error, {}};
    if (!expander.Expand(source.path, 0)) return std::nullopt;
    if (source.kernels.empty()) {
        error = "\"" + source.path + "\" declares no kernel (#pragma kernel <Name>)";
        return std::nullopt;
    }
    std::size_t version = source.text.find("#version");
    // KernelSource inserts its defines after this line's newline, so both must exist.
    if (version == std::string::npos || source.text.find('\n', version) == std::string::npos) {
        error = "\"" + source.path + "\" has no #version line";
        return std::nullopt;
    }
    return source;
}

std::optional<std::vector<float>> ParseFloatList(std::string_view text, std::string& error) {
    std::vector<float> values;
    std::size_t i = 0;
    int line = 1;
    // Runs of separators count as one, so "1,,2" yields two numbers.
    auto isSeparator = [](char c) { return c == ',' || std::isspace(static_cast<unsigned char>(c)); };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') ++line;
        if (isSeparator(c)) {
            ++i;
        } else if (text.substr(i, 2) == "//") {
            // Stops on the newline rather than behind it, so the next round counts the line. At
            // the end of the text find gives npos, which min turns into the size.
            i = std::min(text.find('\n', i), text.size());
        } else if (text.substr(i, 2) == "/*") {
            std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) {
                error = "line " + std::to_string(line) + ": unterminated comment";
                return std::nullopt;
            }
            // The jump below skips these newlines, so they are counted here to keep error messages
            // right.
            for (std::size_t k = i; k < end; ++k)
                if (text[k] == '\n') ++line;
            i = end + 2;
        } else {
            std::size_t end = i;
            while (end < text.size() && !isSeparator(text[end]) && text[end] != '/')
                ++end;
            if (end == i) ++end; // a lone '/'
            std::string_view token = text.substr(i, end - i);
            // from_chars does not know the C suffix; "0.5f" is parsed as "0.5".
            if (!token.empty() && (token.back() == 'f' || token.back() == 'F')) token.remove_suffix(1);
            float value = 0;
            auto [last, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
            // Refuses leftovers as in "1.5abc", values out of float range, and a bare "f", which
            // is empty once the suffix is cut.
            if (token.empty() || ec != std::errc() || last != token.data() + token.size()) {
                error = "line " + std::to_string(line) + ": \"" + std::string(text.substr(i, end - i)) +
                        "\" is not a number";
                return std::nullopt;
            }
            values.push_back(value);
            i = end;
        }
    }
    return values;
}

std::string KernelSource(const GlslSource& source, std::string_view kernel) {
    // The defines go right after the #version line, which must come first; #line keeps the numbering.
    std::size_t version = source.text.find("#version");
    std::size_t end = source.text.find('\n', version) + 1;
    int versionLine = 1;
    for (std::size_t i = 0; i < version; ++i)
        if (source.text[i] == '\n') ++versionLine;
    std::string name(kernel);
    return source.text.substr(0, end) + "#define KERNEL_" + name + " 1\n#define " + name + " main\n#line " +
           std::to_string(versionLine + 1) + " 0\n" + source.text.substr(end);
}

} // namespace Host::Detail
