#pragma once
// What must hold after every frame of a soak: at most eight atoms; pooled and placed particles balance;
// the electron tables match the atoms; every layer in one of its four states; no stale back-stack entry;
// no error in the log.

#include "host/Event.h"
#include "host/Log.h"

#include <optional>
#include <string>

namespace AtomRoom {

class SoakInvariants {
public:
    SoakInvariants();
    ~SoakInvariants();
    SoakInvariants(const SoakInvariants&) = delete;
    SoakInvariants& operator=(const SoakInvariants&) = delete;

    // The first broken invariant, said in a line; nullopt when all hold.
    std::optional<std::string> Check();
    // The most atoms that stood at once so far.
    int mostAtoms() const { return m_mostAtoms; }
    // Atoms listed at the last check.
    int standing() const { return m_atoms; }
    // Atoms that appeared (being placed counts) and went (placement cancelled or removed) so far, and
    // how often the room filled up.
    int added() const { return m_added; }
    int removed() const { return m_removed; }
    int timesFull() const { return m_timesFull; }

private:
    std::optional<std::string> m_error; // the first error line logged
    int m_mostAtoms = 0;
    int m_atoms = 0; // listed last frame
    int m_added = 0, m_removed = 0, m_timesFull = 0;
    int m_particles = 0; // particles seen last frame, pooled and placed
    Host::Delegate<const std::string&, const std::string&, Host::LogType> m_onLog;
};

} // namespace AtomRoom
