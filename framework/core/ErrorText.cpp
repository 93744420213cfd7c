#include "framework/core/ErrorText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace Halcyra {

namespace {
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
} // namespace

std::string ErrorText(std::exception_ptr error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? TypeName(*type) : "unknown error";
    }
}

} // namespace Halcyra
