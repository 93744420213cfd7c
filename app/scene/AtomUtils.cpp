/*
 * Maps an atomic number to a lower-case stem and uses that stem to build the translation keys for
 * an element's texts. The stem table is ordered by atomic number, so a stem's position is its
 * identity: inserting or swapping entries would give elements each other's names. Both methods
 * check the range themselves, and nothing is cached, so a language change shows up at the next
 * call.
 */
#include "app/scene/AtomUtils.h"

#include "host/Log.h"
#include "services/localization/LocalizationManager.h"

#include <array>

namespace Kivenar {

namespace {

// Term stems by atomic number (index 0 is hydrogen).
constexpr std::array<std::string_view, AtomUtils::ELEMENT_COUNT> kStems = {
    "hydrogen",     "helium",        "lithium",     "beryllium",   "boron",        "carbon",
    "nitrogen",     "oxygen",        "fluorine",    "neon",        "sodium",       "magnesium",
    "aluminium",    "silicon",       "phosphorus",  "sulfur",      "chlorine",     "argon",
    "potassium",    "calcium",       "scandium",    "titanium",    "vanadium",     "chromium",
    "manganese",    "iron",          "cobalt",      "nickel",      "copper",       "zinc",
    "gallium",      "germanium",     "arsenic",     "selenium",    "bromine",      "krypton",
    "rubidium",     "strontium",     "yttrium",     "zirconium",   "niobium",      "molybdenum",
    "technetium",   "ruthenium",     "rhodium",     "palladium",   "silver",       "cadmium",
    "indium",       "tin",           "antimony",    "tellurium",   "iodine",       "xenon",
    "caesium",      "barium",        "lanthanum",   "cerium",      "praseodymium", "neodymium",
    "promethium",   "samarium",      "europium",    "gadolinium",  "terbium",      "dysprosium",
    "holmium",      "erbium",        "thulium",     "ytterbium",   "lutetium",     "hafnium",
    "tantalum",     "tungsten",      "rhenium",     "osmium",      "iridium",      "platinum",
    "gold",         "mercury",       "thallium",    "lead",        "bismuth",      "polonium",
    "astatine",     "radon",         "francium",    "radium",      "actinium",     "thorium",
    "protactinium", "uranium",       "neptunium",   "plutonium",   "americium",    "curium",
    "berkelium",    "californium",   "einsteinium", "fermium",     "mendelevium",  "nobelium",
    "lawrencium",   "rutherfordium", "dubnium",     "seaborgium",  "bohrium",      "hassium",
    "meitnerium",   "darmstadtium",  "roentgenium", "copernicium", "nihonium",     "flerovium",
    "moscovium",    "livermorium",   "tennessine",  "oganesson",
};

} // namespace

// The view points into the constant table, so it stays valid for the whole run and callers need
// not copy it.
std::string_view AtomUtils::Stem(int atomicNumber) {
    if (atomicNumber < 1 || atomicNumber > ELEMENT_COUNT) return {};
    // The table starts at 0 and elements at 1: iron, number 26, is read from index 25.
    return kStems[atomicNumber - 1];
}

// Both checks come before the first write, so the caller's places are either all four assigned or
// left as they were.
void AtomUtils::GetLocalizedAtomInfo(int atomicNumber, std::span<std::string> info) {
    if (atomicNumber < 1 || atomicNumber > ELEMENT_COUNT) {
        // The text spells out 118, so it has to change along with ELEMENT_COUNT.
        Host::Log::Warning(std::string(LOG_TAG) +
                           "atomicNumber is invalid! Must be between 1 and 118 inclusive.");
        return;
    }
    // An empty span has size 0 and is caught here too, before the fixed indices 0 to 3 are used.
    if (info.size() < 4) {
        Host::Log::Warning(std::string(LOG_TAG) + "info is null or too small! Must be length 4 or greater.");
        return;
    }
    using Services::Localization::LocalizationManager;
    // Copied into a string so that it can be joined to the prefixes; number 6 gives "name_carbon",
    // "num_carbon", "url_carbon" and "sym_carbon".
    std::string stem(Stem(atomicNumber));
    info[INDEX_NAME] = LocalizationManager::GetTranslation("name_" + stem, true);
    info[INDEX_NUMBER] = LocalizationManager::GetTranslation("num_" + stem, true);
    info[INDEX_URL] = LocalizationManager::GetTranslation("url_" + stem, true);
    info[INDEX_SYMBOL] = LocalizationManager::GetTranslation("sym_" + stem, true);
}

} // namespace Kivenar
