/*
 * Rethrows the captured exception locally, since an exception_ptr gives up its contents only to a
 * catch.
 */
#include "framework/core/ErrorText.h"

#include "host/TypeName.h"

#include <cxxabi.h>

#include <typeinfo>

namespace Halcyra {

std::string ErrorText(std::exception_ptr error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Host::TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        // A thrown int, say, carries no what(), so only its type is reported.
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? Host::TypeName(*type) : "unknown error";
    }
}

} // namespace Halcyra
