/*
 * Numbers identities from one atomic counter, so threads creating them at once get different
 * values.
 */
#include "framework/utilities/UniqueID.h"

#include "host/World.h"

#include <atomic>

namespace Halcyra {

namespace {
std::atomic<int> next{0};
Host::WorldReset reset{"Halcyra.UniqueID", [] { next = 0; }};
} // namespace

UniqueID::UniqueID() : m_value(next++) {}

int UniqueID::incrementer() {
    return next;
}

} // namespace Halcyra
