#pragma once
// The error model import raises to its caller: what failed, naming the file.
#include <stdexcept>

namespace Halcyra {

class ModelImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Halcyra
