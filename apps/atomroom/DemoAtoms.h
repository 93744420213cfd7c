#pragma once
// The headless demo's atoms: places a few atoms in the room the way a user would (add, then the
// placing tap), so screenshots show nuclei, rings and electrons without scripted picker taps.

namespace AtomRoom {

// Places up to `count` atoms (carbon, oxygen, iron, gold, ...) spread over the table; logs and
// returns the number placed.
int PlaceDemoAtoms(int count);

} // namespace AtomRoom
