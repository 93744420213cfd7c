#pragma once
// The element catalogue: the localized texts of an element, looked up by atomic number under the term
// keys "name_", "num_", "url_" and "sym_" followed by the element's lower-case stem.

#include <span>
#include <string>
#include <string_view>

namespace Kivenar {

class AtomUtils {
public:
    static constexpr const char* LOG_TAG = "AtomUtils.getLocalizedAtomInfo(): ";
    static constexpr int INDEX_NAME = 0;
    static constexpr int INDEX_NUMBER = 1;
    static constexpr int INDEX_URL = 2;
    static constexpr int INDEX_SYMBOL = 3;
    static constexpr int ELEMENT_COUNT = 118;

    // Fills info[INDEX_NAME..INDEX_SYMBOL] with the element's four terms in the current language, with
    // the right-to-left fix. An atomic number outside 1..118, or fewer than four places, is logged as a
    // warning and leaves `info` untouched; places after the fourth are never written.
    static void GetLocalizedAtomInfo(int atomicNumber, std::span<std::string> info);

    // The term stem of an element ("hydrogen" for 1), or "" outside 1..118.
    static std::string_view Stem(int atomicNumber);

    AtomUtils() = delete;
};

} // namespace Kivenar
