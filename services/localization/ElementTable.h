#pragma once
// The 118 chemical elements as content/elements.csv lists them: atomic number, term stem, symbol,
// English name, ground-state electrons per shell (K first) and the mass number of the most common (or,
// for unstable elements, the longest-lived) isotope.

#include <string>
#include <string_view>
#include <vector>

namespace Services::Localization {

struct ElementRecord {
    int atomicNumber = 0;
    std::string stem;        // term stem: "name_" + stem, "num_" + stem, "url_" + stem, "sym_" + stem
    std::string symbol;      // "H"
    std::string name;        // English name, "Hydrogen"
    std::vector<int> shells; // electrons per shell, innermost first: Cr {2, 8, 13, 1}
    int massNumber = 0;

    int neutrons() const { return massNumber - atomicNumber; }
};

class ElementTable {
public:
    static constexpr int ELEMENT_COUNT = 118;
    static constexpr int MAX_SHELLS = 7;

    // Reads the table (header "AtomicNumber,Stem,Symbol,Name,Shells,MassNumber"). Bad rows are logged
    // with file and line ("elements.csv:12: ...") and left out; the rest is kept.
    static ElementTable Parse(std::string_view text, std::string_view sourceName);
    static ElementTable Load(const std::string& path);
    static std::string DefaultPath();
    // The table from DefaultPath(), read once.
    static const ElementTable& Shared();

    // The element, or nullptr when the table does not hold it.
    const ElementRecord* ByAtomicNumber(int atomicNumber) const;
    const ElementRecord* ByStem(std::string_view stem) const;
    const ElementRecord* BySymbol(std::string_view symbol) const;

    // Every element read, in file order.
    const std::vector<ElementRecord>& records() const { return m_records; }
    size_t size() const { return m_records.size(); }
    // Problems logged while reading.
    int problemCount() const { return m_problems; }

private:
    void Report(std::string_view source, int line, const std::string& message);

    std::vector<ElementRecord> m_records;
    int m_problems = 0;
};

} // namespace Services::Localization
