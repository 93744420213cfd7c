#pragma once
// Refuses model files whose header declares more elements than the file can hold, before the
// importer sees them: its readers size their arrays from such headers, and one that declares a
// billion vertices in a few hundred bytes has the importer fill gigabytes.
//
// Rules:
// - Only formats whose header declares element counts up front are checked (OFF and its variants);
//   other files pass.
// - A refused file gets a ModelImportError naming it and the count it declares.

#include <string>

namespace Halcyra {

class DeclaredSizeCheck {
public:
    static void Check(const std::string& filepath);
};

} // namespace Halcyra
