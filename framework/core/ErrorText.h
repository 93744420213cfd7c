#pragma once
// The full text of a caught error for the framework log: its type and its message.

#include <exception>
#include <string>

namespace Halcyra {

// "std::runtime_error: message"; "unknown error" for a null pointer.
std::string ErrorText(std::exception_ptr error);

} // namespace Halcyra
