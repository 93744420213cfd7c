#pragma once
// Readable names of C++ types: the compiler's mangled names turned back into source form.

#include <string>
#include <typeinfo>

namespace Host {

// The source form of a mangled name ("Halcyra::Log::LogManager"); the name as given when it does not
// demangle.
std::string Demangle(const char* mangled);
// The source form of a type's name.
std::string TypeName(const std::type_info& type);
// The same with "::" written as "." ("Halcyra.UI.UILayer"), the form class names take in scene files.
std::string DottedTypeName(const std::type_info& type);

} // namespace Host
