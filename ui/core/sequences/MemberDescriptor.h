#pragma once
// What a filter calls or sets: a method or a field of a registered class, named by the class it was
// taken from, its name and its signature (parameter types; for a field, its type).
//
// A descriptor only exists for a member the reflection registry knows, so a loaded descriptor whose
// class or member is gone, or whose signature changed, is refused rather than kept half-valid.

#include "host/Reflect.h"
#include "ui/core/sequences/ObjectBytes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halcyra::Sequences {

class MemberDescriptor {
public:
    enum class MemberType { Method = 0, Field = 1 };

    // The registered method `name` of `className` (own or inherited) with that many parameters;
    // nullopt when there is none.
    static std::optional<MemberDescriptor> Method(std::string_view className, std::string_view name,
                                                  size_t parameterCount);
    // The method with exactly these parameter types, as signature() names them.
    static std::optional<MemberDescriptor> Method(std::string_view className, std::string_view name,
                                                  const std::vector<std::string>& parameterTypes);
    // The registered field `name` of `className` (own or inherited); nullopt when there is none.
    static std::optional<MemberDescriptor> Field(std::string_view className, std::string_view name);
    template <class T> static std::optional<MemberDescriptor> Method(std::string_view name, size_t count) {
        const Host::Reflect::ClassInfo* info = Host::Reflect::Registry::Of(typeid(T));
        return info ? Method(info->fullName, name, count) : std::nullopt;
    }
    template <class T> static std::optional<MemberDescriptor> Field(std::string_view name) {
        const Host::Reflect::ClassInfo* info = Host::Reflect::Registry::Of(typeid(T));
        return info ? Field(info->fullName, name) : std::nullopt;
    }

    MemberType memberType() const { return m_memberType; }
    bool isField() const { return m_memberType == MemberType::Field; }
    // The class the member was taken from (the member may be declared on one of its bases).
    const Host::Reflect::ClassInfo& reflectedClass() const { return *m_class; }
    const std::string& name() const { return m_name; }
    // Parameter types of a method, or the one type of a field: "bool", "int", "float", "string",
    // "Host.Vector3", "Host.Color", other types by their dotted C++ names ("Host.SceneObject*").
    const std::vector<std::string>& signature() const { return m_signature; }
    // Set for a method, else nullptr.
    const Host::Reflect::MethodInfo* method() const { return m_method; }
    // Set for a field, else nullptr.
    const Host::Reflect::FieldInfo* field() const { return m_field; }
    // The member belongs to the scene-object type itself, not to a component class.
    bool TakenFromSceneObject() const;

    // "Halcyra.UI.UILayer.Push(bool, bool)" or "Host.Transform.localPosition".
    std::string ToString() const;

    bool operator==(const MemberDescriptor& other) const;

    // ---- byte form ------------------------------------------------------------------------------------
    // The descriptor as an object of the graph ("Halcyra.Sequences.MemberDescriptor").
    ObjectBytes::Node ToNode() const;
    std::vector<std::uint8_t> ToBytes() const;

    enum class ReadResult {
        Found,     // a descriptor of a member that exists
        NotMember, // valid bytes that hold something other than a descriptor
        Failed     // bad bytes, or a member that no longer exists or changed signature
    };
    static ReadResult FromBytes(std::span<const std::uint8_t> bytes, std::optional<MemberDescriptor>& out,
                                std::string& error);

private:
    MemberDescriptor() = default;

    MemberType m_memberType = MemberType::Method;
    const Host::Reflect::ClassInfo* m_class = nullptr;
    std::string m_name;
    std::vector<std::string> m_signature;
    const Host::Reflect::MethodInfo* m_method = nullptr;
    const Host::Reflect::FieldInfo* m_field = nullptr;
};

} // namespace Halcyra::Sequences
