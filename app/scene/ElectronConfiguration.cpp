/*
 * Writes an element's electron configuration as text by taking the kernel's ground state,
 * subtracting a noble gas core if wanted, and sorting and printing what remains.
 */
#include "app/scene/ElectronConfiguration.h"

#include "host/gpu/kernels/ElectronKernel.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ElectronConfiguration {

namespace {
using Host::ElectronKernel::SUBSHELL_COUNT;

struct NobleGas {
    int atomicNumber;
    const char* symbol;
};
// Must stay in ascending order, because the core search keeps the last match.
constexpr NobleGas NOBLE_GASES[] = {{2, "He"}, {10, "Ne"}, {18, "Ar"}, {36, "Kr"}, {54, "Xe"}, {86, "Rn"}};

// Each superscript digit takes several bytes in UTF-8, hence strings rather than characters.
// Expects a count of zero or more, as a minus sign has no entry; 10 gives "¹⁰".
std::string Superscript(int count) {
    static const char* const DIGITS[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string digits = std::to_string(count), out;
    for (char d : digits)
        out += DIGITS[d - '0'];
    return out;
}
} // namespace

std::string Notation(int atomicNumber, bool nobleGasCore) {
    if (atomicNumber < 1 || atomicNumber > 118) return {};
    const auto configuration = Host::ElectronKernel::GroundState(atomicNumber);
    std::array<int, SUBSHELL_COUNT> core{};
    std::string out;
    if (nobleGasCore) {
        // The comparison is strict, so a noble gas is written after the previous core: neon (10)
        // gets [He], not [Ne]. Hydrogen and helium match nothing and keep an all-zero core.
        for (const NobleGas& gas : NOBLE_GASES)
            if (gas.atomicNumber < atomicNumber) {
                core = Host::ElectronKernel::GroundState(gas.atomicNumber);
                out = std::string("[") + gas.symbol + "]";
            }
    }
    std::vector<int> shown;
    // Keeps only subshells with electrons beyond the core, so an empty one such as palladium's 5s
    // is not printed.
    for (int i = 0; i < SUBSHELL_COUNT; ++i)
        if (configuration[i] - core[i] > 0) shown.push_back(i);
    // Orders by shell number, then s, p, d, f, whatever order the kernel's indices follow; this
    // puts 3d before 4s.
    std::sort(shown.begin(), shown.end(), [](int a, int b) {
        using Host::ElectronKernel::SUBSHELL_L;
        using Host::ElectronKernel::SUBSHELL_N;
        return SUBSHELL_N[a] != SUBSHELL_N[b] ? SUBSHELL_N[a] < SUBSHELL_N[b] : SUBSHELL_L[a] < SUBSHELL_L[b];
    });
    static const char LETTERS[] = {'s', 'p', 'd', 'f'};
    for (int i : shown) {
        if (!out.empty()) out += ' ';
        out += std::to_string(Host::ElectronKernel::SUBSHELL_N[i]) +
               LETTERS[Host::ElectronKernel::SUBSHELL_L[i]] + Superscript(configuration[i] - core[i]);
    }
    return out;
}

} // namespace ElectronConfiguration
