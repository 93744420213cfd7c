// Member descriptors: found through the reflection registry, stored in the byte form, and refused on
// reading when the member is gone or its signature changed.
#include "SequenceTestSupport.h"

#include "ui/core/sequences/MemberDescriptor.h"
#include "ui/core/sequences/StoredValues.h"

using namespace Halcyra::Sequences;
using SequenceTest::DerivedTarget;
using SequenceTest::SequenceTarget;

namespace {

// The bytes of a descriptor as an older build might have written it.
std::vector<std::uint8_t> StoredDescriptor(int memberType, const std::string& className,
                                           const std::string& name, std::vector<std::string> signature) {
    // Writes the fields directly, without looking the member up, so that the tests can store
    // members that do not exist. In the cases below member type 0 goes with methods and 1 with
    // fields.
    ObjectBytes::ObjectNode o;
    o.className = "Halcyra.Sequences.MemberDescriptor";
    ObjectBytes::Array types;
    // Type names are stored in order as strings: the parameter types of a method, or the single
    // type of a field.
    for (auto& t : signature)
        types.emplace_back(t);
    o.fields = {{"memberType", ObjectBytes::Node(std::int32_t{memberType})},
                {"className", ObjectBytes::Node(className)},
                {"name", ObjectBytes::Node(name)},
                {"signature", ObjectBytes::Node(std::move(types))}};
    return ObjectBytes::Write(ObjectBytes::Node(std::move(o)));
}

} // namespace

// Lookup goes through the registry, so a failed one gives an empty result and not an error. A
// method can be found by class type and parameter count, or by class name and exact parameter
// types.
TEST(FilterMember, FindsRegisteredMethodsAndFieldsOnly) {
    auto add = MemberDescriptor::Method<SequenceTarget>("Add", 1);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->ToString(), "Tests.SequenceTarget.Add(int)");
    EXPECT_FALSE(add->isField());
    EXPECT_EQ(add->method()->name, "Add");

    auto speed = MemberDescriptor::Field<SequenceTarget>("speed");
    ASSERT_TRUE(speed);
    EXPECT_TRUE(speed->isField());
    EXPECT_EQ(speed->ToString(), "Tests.SequenceTarget.speed");

    // Name and parameter count must both match: Add exists, but with one parameter.
    EXPECT_FALSE(MemberDescriptor::Method<SequenceTarget>("Add", 2));
    EXPECT_FALSE(MemberDescriptor::Method<SequenceTarget>("Missing", 0));
    EXPECT_FALSE(MemberDescriptor::Field<SequenceTarget>("missing"));
    EXPECT_FALSE(MemberDescriptor::Method("No.Such.Class", "Hit", 0));
    // With types given, the same name and count are not enough; Add takes an int, so "float" finds
    // nothing.
    EXPECT_FALSE(MemberDescriptor::Method("Tests.SequenceTarget", "Add", {"float"}));
    EXPECT_TRUE(MemberDescriptor::Method("Tests.SequenceTarget", "Add", {"int"}));
}

// DerivedTarget registers no members of its own, so Hit is found through its base. The descriptor
// keeps both classes apart: the one it was asked for, and the one that declares the method.
TEST(FilterMember, InheritedMemberKeepsTheClassItWasTakenFrom) {
    auto hit = MemberDescriptor::Method<DerivedTarget>("Hit", 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->reflectedClass().fullName, "Tests.DerivedTarget");
    EXPECT_EQ(hit->method()->owner->fullName, "Tests.SequenceTarget");
    EXPECT_FALSE(hit->TakenFromSceneObject());
    EXPECT_TRUE(MemberDescriptor::Method<Host::SceneObject>("SetActive", 1)->TakenFromSceneObject());
}

// Covers a method with parameters, a field, and an inherited method whose bytes must bring back
// the derived class and not the declaring one.
TEST(FilterMember, BytesReadBackAsTheSameMember) {
    for (auto original : {MemberDescriptor::Method<SequenceTarget>("Place", 2),
                          MemberDescriptor::Field<SequenceTarget>("label"),
                          MemberDescriptor::Method<DerivedTarget>("Hit", 0)}) {
        ASSERT_TRUE(original);
        std::optional<MemberDescriptor> read;
        std::string error;
        ASSERT_EQ(MemberDescriptor::FromBytes(original->ToBytes(), read, error),
                  MemberDescriptor::ReadResult::Found)
            << error;
        // Equality and text are both compared, the text giving a readable difference when a member
        // comes back changed.
        EXPECT_EQ(*read, *original);
        EXPECT_EQ(read->ToString(), original->ToString());
    }
}

// Three outcomes are told apart: Found, Failed for a member that is gone or changed or for bytes
// that cannot be read, and NotMember for well-formed bytes that hold something else. A changed
// type counts as gone, since the stored arguments were made for the old signature. The last row
// shows that bytes written by the helper can be found at all, so the failures above it come from
// the altered values.
TEST(FilterMember, ReadingRefusesMembersThatAreGoneOrChanged) {
    using R = MemberDescriptor::ReadResult;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        R expected;
    } cases[] = {
        {"method gone", StoredDescriptor(0, "Tests.SequenceTarget", "Vanished", {}), R::Failed},
        {"class gone", StoredDescriptor(0, "Tests.Renamed", "Hit", {}), R::Failed},
        {"method signature changed", StoredDescriptor(0, "Tests.SequenceTarget", "Add", {"float"}),
         R::Failed},
        {"field type changed", StoredDescriptor(1, "Tests.SequenceTarget", "speed", {"int"}), R::Failed},
        {"field gone", StoredDescriptor(1, "Tests.SequenceTarget", "gone", {"float"}), R::Failed},
        {"unknown member type", StoredDescriptor(7, "Tests.SequenceTarget", "Hit", {}), R::Failed},
        {"not the byte form", {1, 2, 3}, R::Failed},
        {"arguments, not a member", StoredValues::Write({Value(3)}), R::NotMember},
        {"still there", StoredDescriptor(0, "Tests.SequenceTarget", "Add", {"int"}), R::Found},
    };
    for (const auto& c : cases) {
        std::optional<MemberDescriptor> read;
        std::string error;
        EXPECT_EQ(MemberDescriptor::FromBytes(c.bytes, read, error), c.expected) << c.name;
        // The output is filled only for Found, so callers must check the result before they use
        // it.
        EXPECT_EQ(read.has_value(), c.expected == R::Found) << c.name;
    }
}
