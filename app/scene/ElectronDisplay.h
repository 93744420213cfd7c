#pragma once
// How electrons are drawn: Bohr orbit rings or the quantum electron cloud.

#include <cstdint>

enum class ElectronDisplay : std::int32_t { Bohr = 0, Quantum = 1 };
