#pragma once
// An element's ground-state electron configuration in the usual notation: subshells by shell, then
// by s, p, d, f, with superscript counts ("1s² 2s² 2p²"), or after the core of the noble gas before it
// ("[Ar] 3d⁵ 4s¹" for chromium). The ground states are those the quantum model draws, with the known
// irregular ones (chromium, copper, palladium, gadolinium, lanthanum, lawrencium ...).

#include <string>

namespace ElectronConfiguration {

// The configuration of element `atomicNumber` (1 to 118; other numbers give an empty text). With
// `nobleGasCore`, the subshells of the previous noble gas are written as its symbol in brackets.
std::string Notation(int atomicNumber, bool nobleGasCore = true);

} // namespace ElectronConfiguration
