/*
 * Turns CSV text into a list of checked element records and answers lookups by searching that list
 * from the front. Load reads a file and hands its text to Parse, which checks the header first and
 * then keeps only the rows that pass its tests, logging and counting each problem. Shared builds
 * one table on first use and keeps it until the reset callback drops it. Lookups return pointers
 * into the table's own vector, so they must not outlive the table.
 */
#include "services/localization/ElementTable.h"

#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"
#include "services/localization/CsvReader.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <sstream>

namespace Services::Localization {

namespace {

// The order matters: Parse compares header cells by position and reads row cells by the same fixed
// indexes, so moving or adding a column means changing both places.
constexpr const char* kHeader[] = {"AtomicNumber", "Stem", "Symbol", "Name", "Shells", "MassNumber"};
constexpr size_t kColumns = std::size(kHeader);

// The end check rejects trailing text: "12a" yields 12 but stops before the 'a', so it fails.
// Leading spaces, a plus sign and values too large for an int fail too.
bool ParseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "2 8 18 1" -> {2, 8, 18, 1}; false on anything but positive counts separated by spaces.
bool ParseShells(std::string_view text, std::vector<int>& shells) {
    shells.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        // Skipping spaces one at a time lets runs of them, and leading or trailing ones, pass
        // without producing an empty count.
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        int count = 0;
        if (!ParseInt(text.substr(pos, end - pos), count) || count <= 0) return false;
        shells.push_back(count);
        pos = end;
    }
    return !shells.empty();
}

// A local static is built on first call, so the table pointer is ready whenever the reset callback
// or Shared asks for it, whatever the order of static initialization.
std::unique_ptr<ElementTable>& shared() {
    static std::unique_ptr<ElementTable> table;
    return table;
}

// Dropping the table invalidates references from Shared and record pointers taken from it; the
// next Shared call reads the file again.
Host::WorldReset reset{"ElementTable", [] { shared().reset(); }};

} // namespace

void ElementTable::Report(std::string_view source, int line, const std::string& message) {
    ++m_problems;
    Host::Log::Error(std::string(source) + ":" + std::to_string(line) + ": " + message);
}

ElementTable ElementTable::Parse(std::string_view text, std::string_view sourceName) {
    ElementTable table;
    CsvDocument doc = ReadCsv(text);
    for (const CsvProblem& problem : doc.problems)
        table.Report(sourceName, problem.line, problem.message);
    if (doc.rows.empty()) {
        table.Report(sourceName, 1, "no header row");
        return table;
    }
    const CsvRow& header = doc.rows.front();
    for (size_t i = 0; i < kColumns; ++i) {
        // The length test comes first so that a short header is reported as a missing column
        // instead of being read past its end.
        if (i >= header.cells.size() || header.cells[i] != kHeader[i]) {
            table.Report(sourceName, header.line,
                         std::string("missing column \"") + kHeader[i] + "\" (column " +
                             std::to_string(i + 1) + ")");
            return table;
        }
    }
    for (size_t r = 1; r < doc.rows.size(); ++r) {
        const CsvRow& row = doc.rows[r];
        if (row.cells.size() != kColumns) {
            table.Report(sourceName, row.line,
                         "row has " + std::to_string(row.cells.size()) + " cells, expected " +
                             std::to_string(kColumns) + "; row skipped");
            continue;
        }
        ElementRecord e;
        e.stem = row.cells[1];
        e.symbol = row.cells[2];
        e.name = row.cells[3];
        std::string problem;
        // The order of these tests matters, and only the first failure is reported. The mass
        // number is compared with an atomic number already known to be valid, which keeps
        // neutrons() from going negative: 1 and 1 give 0, 26 and 56 give 30. Duplicates are sought
        // among kept rows only, so a skipped row does not block a later one with the same number
        // or stem. Symbols are not compared, so BySymbol returns the first match.
        if (!ParseInt(row.cells[0], e.atomicNumber) || e.atomicNumber < 1 || e.atomicNumber > ELEMENT_COUNT)
            problem = "atomic number \"" + row.cells[0] + "\" is not between 1 and 118";
        else if (e.stem.empty() || e.symbol.empty() || e.name.empty())
            problem = "empty stem, symbol or name";
        else if (!ParseShells(row.cells[4], e.shells) || e.shells.size() > MAX_SHELLS)
            problem = "shells \"" + row.cells[4] + "\" are not 1 to 7 positive counts";
        else if (!ParseInt(row.cells[5], e.massNumber) || e.massNumber < e.atomicNumber)
            problem = "mass number \"" + row.cells[5] + "\" is below the atomic number";
        else if (table.ByAtomicNumber(e.atomicNumber) || table.ByStem(e.stem))
            problem = "element " + row.cells[0] + " (" + e.stem + ") appears twice";
        if (!problem.empty()) {
            table.Report(sourceName, row.line, problem + "; row skipped");
            continue;
        }
        table.m_records.push_back(std::move(e));
    }
    return table;
}

ElementTable ElementTable::Load(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ElementTable table;
        // Counted by hand because Report needs a line number and there is none for a file that did
        // not open.
        ++table.m_problems;
        Host::Log::Error(name + ": cannot open the element table " + path);
        return table;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name);
}

std::string ElementTable::DefaultPath() {
    return (Host::Resources::ContentRoot() / "elements.csv").string();
}

const ElementTable& ElementTable::Shared() {
    // A failed load is stored as well, as an empty table, so the file is not tried again until a
    // reset.
    if (!shared()) shared() = std::make_unique<ElementTable>(Load(DefaultPath()));
    return *shared();
}

const ElementRecord* ElementTable::ByAtomicNumber(int atomicNumber) const {
    for (const ElementRecord& e : m_records)
        if (e.atomicNumber == atomicNumber) return &e;
    return nullptr;
}

const ElementRecord* ElementTable::ByStem(std::string_view stem) const {
    for (const ElementRecord& e : m_records)
        if (e.stem == stem) return &e;
    return nullptr;
}

const ElementRecord* ElementTable::BySymbol(std::string_view symbol) const {
    for (const ElementRecord& e : m_records)
        if (e.symbol == symbol) return &e;
    return nullptr;
}

} // namespace Services::Localization
