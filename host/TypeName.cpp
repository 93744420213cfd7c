/*
 * Turns compiler type names into readable ones through the C++ ABI's demangler, with a dotted
 * variant built on top.
 */
#include "host/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Host {

std::string Demangle(const char* mangled) {
    if (!mangled) return {};
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string TypeName(const std::type_info& type) {
    return Demangle(type.name());
}

std::string DottedTypeName(const std::type_info& type) {
    // Copied rather than replaced in place, which GCC 12 misreads as an overlapping copy (-Wrestrict).
    const std::string name = TypeName(type);
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // "Host::Time" matches at index 4, appends one dot and skips the second colon, giving
        // "Host.Time".
        if (name.compare(i, 2, "::") == 0) {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

} // namespace Host
