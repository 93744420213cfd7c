/*
 * Registers the test components with reflection, under the names that scene files and stored
 * descriptors use to find them.
 */
#include "SequenceTestSupport.h"

#include "host/Reflect.h"

HOST_REFLECT(SequenceTest::SequenceTarget, "Tests.SequenceTarget", Host::Component) {
    using SequenceTest::SequenceTarget;
    // Only members listed here can be wired to a filter; log is left out, so tests read it
    // directly.
    c.Field("speed", &SequenceTarget::speed);
    c.Field("label", &SequenceTarget::label);
    c.Method("Hit", &SequenceTarget::Hit);
    c.Method("Add", &SequenceTarget::Add);
    c.Method("Say", &SequenceTarget::Say);
    c.Method("Place", &SequenceTarget::Place);
    c.Method("Link", &SequenceTarget::Link);
    c.Method("Report", &SequenceTarget::Report);
}

// Adds no members, so lookups on this class must go through its base.
HOST_REFLECT(SequenceTest::DerivedTarget, "Tests.DerivedTarget", SequenceTest::SequenceTarget) {}

HOST_REFLECT(SequenceTest::SequenceHolder, "Tests.SequenceHolder", Host::Component) {
    using SequenceTest::SequenceHolder;
    // Registering the sequences as fields lets scene files load and save them.
    c.Field("sequence", &SequenceHolder::sequence);
    c.Field("layerSequence", &SequenceHolder::layerSequence);
    c.Field("switchSequence", &SequenceHolder::switchSequence);
    c.Field("clutchSequence", &SequenceHolder::clutchSequence);
    c.Field("dualSequence", &SequenceHolder::dualSequence);
    c.Field("itemSequence", &SequenceHolder::itemSequence);
}
