#pragma once
// GLSL compute sources of the content folder, prepared for one kernel each.
//
// A source declares its kernels with "#pragma kernel <Name>" lines and writes each as a function
// `void <Name>()`; the kernel's program is the source with `<Name>` defined as `main` (and
// KERNEL_<Name> defined as 1). `#include "file"` lines are replaced by that file, named relative to
// the including file's folder, up to 8 levels deep. `#pragma data <block> "file"` fills the kernel's
// buffer block <block> with the numbers of that file (comma-separated floats, C comments allowed; a
// C++ twin can #include the same file into an array), so large constant tables need no GLSL array.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host::Detail {

struct GlslData {
    std::string block; // buffer block name
    std::string path;  // resource name of the numbers
};

struct GlslSource {
    std::string path;                 // resource name of the main file
    std::string text;                 // with includes expanded
    std::vector<std::string> kernels; // declared kernels, in file order
    std::vector<std::string> files;   // file index (as in #line and compiler messages) to resource name
    std::vector<GlslData> data;       // blocks the host fills from files
};

// Reads and expands the file; nullopt with `error` set when it or an include cannot be read, an
// include nests too deep or in a circle, the kernel names are not identifiers, or there is no
// kernel or no #version line.
std::optional<GlslSource> ReadGlslSource(std::string_view resourcePath, std::string& error);

// The floats of a data file; nullopt with `error` set on anything that is not a number.
std::optional<std::vector<float>> ParseFloatList(std::string_view text, std::string& error);

// The program text of one kernel.
std::string KernelSource(const GlslSource& source, std::string_view kernel);

} // namespace Host::Detail
