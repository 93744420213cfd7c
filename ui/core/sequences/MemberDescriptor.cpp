/*
 * Binds a class name, member name and signature to an entry of the reflection registry, and moves
 * that binding to and from bytes. The Method and Field factories find the class, then the member,
 * and give nullopt if either lookup fails. ToNode stores names and type spellings but no registry
 * pointers; FromBytes sends them back through the same factories, so a loaded descriptor points at
 * the registry as it is at load time.
 */
#include "ui/core/sequences/MemberDescriptor.h"

namespace Halcyra::Sequences {

namespace {

using Host::Reflect::ClassInfo;
using Host::Reflect::MethodInfo;
using ObjectBytes::Node;
using ObjectBytes::ObjectNode;

constexpr std::string_view DescriptorClass = "Halcyra.Sequences.MemberDescriptor";

// A type's name in signatures: host value types by their host names, others as the registry writes
// them with "::" turned into ".", so stored signatures do not carry library spellings.
std::string SignatureType(const std::string& type, Host::Reflect::Kind kind) {
    using Host::Reflect::Kind;
    // Signatures are compared as text, so changing a spelling here makes descriptors stored with
    // the old one fail to load. StoredValues::TypeOf uses the same names for these kinds.
    switch (kind) {
    case Kind::Bool:
        return "bool";
    case Kind::Float:
        return "float";
    case Kind::Double:
        return "double";
    case Kind::String:
        return "string";
    case Kind::Vector2:
        return "Host.Vector2";
    case Kind::Vector3:
        return "Host.Vector3";
    case Kind::Vector4:
        return "Host.Vector4";
    case Kind::Quaternion:
        return "Host.Quaternion";
    case Kind::Color:
        return "Host.Color";
    default:
        break;
    }
    std::string out = type;
    // Resuming at `at + 1` steps past the dot just written: "A::B::C" becomes "A.B::C" with at =
    // 1, and the search from 2 finds the next pair at 3.
    for (size_t at = out.find("::"); at != std::string::npos; at = out.find("::", at + 1))
        out.replace(at, 2, ".");
    return out;
}

std::vector<std::string> SignatureOf(const MethodInfo& m) {
    std::vector<std::string> types;
    for (const auto& p : m.parameters)
        types.push_back(SignatureType(p.type, p.kind));
    return types;
}

// Nearest class first, so a method redeclared on a subclass wins.
template <class Match>
const MethodInfo* FindMethod(const ClassInfo* info, std::string_view name, Match match) {
    // A method with the right name that fails `match` does not end the walk, so a base's overload
    // stays reachable, unlike with C++ name hiding. The result points into the class's method list
    // and relies on that list staying put.
    for (const ClassInfo* c = info; c; c = c->Base())
        for (const MethodInfo& m : c->methods)
            if (m.name == name && match(m)) return &m;
    return nullptr;
}

const std::string* TextField(const ObjectNode& o, std::string_view name) {
    const Node* n = o.Find(name);
    return n ? n->As<std::string>() : nullptr;
}

} // namespace

std::optional<MemberDescriptor> MemberDescriptor::Method(std::string_view className, std::string_view name,
                                                         size_t parameterCount) {
    const ClassInfo* info = Host::Reflect::Registry::Find(className);
    if (!info) return std::nullopt;
    // Among overloads with this count in one class, the first in the method list wins. Its actual
    // types go into m_signature, so the stored form names that one overload and not just a count.
    const MethodInfo* m =
        FindMethod(info, name, [&](const MethodInfo& m) { return m.parameters.size() == parameterCount; });
    if (!m) return std::nullopt;
    MemberDescriptor d;
    d.m_memberType = MemberType::Method;
    d.m_class = info;
    d.m_name = std::string(name);
    d.m_signature = SignatureOf(*m);
    d.m_method = m;
    return d;
}

std::optional<MemberDescriptor> MemberDescriptor::Method(std::string_view className, std::string_view name,
                                                         const std::vector<std::string>& parameterTypes) {
    const ClassInfo* info = Host::Reflect::Registry::Find(className);
    if (!info) return std::nullopt;
    const MethodInfo* m =
        FindMethod(info, name, [&](const MethodInfo& m) { return SignatureOf(m) == parameterTypes; });
    if (!m) return std::nullopt;
    MemberDescriptor d;
    d.m_memberType = MemberType::Method;
    d.m_class = info;
    d.m_name = std::string(name);
    d.m_signature = parameterTypes;
    d.m_method = m;
    return d;
}

std::optional<MemberDescriptor> MemberDescriptor::Field(std::string_view className, std::string_view name) {
    const ClassInfo* info = Host::Reflect::Registry::Find(className);
    if (!info) return std::nullopt;
    const Host::Reflect::FieldInfo* f = info->FindField(name);
    // A field without a setter counts as absent, because a descriptor's field is there to be set.
    if (!f || !f->set) return std::nullopt;
    MemberDescriptor d;
    d.m_memberType = MemberType::Field;
    d.m_class = info;
    d.m_name = std::string(name);
    d.m_signature = {SignatureType(f->type, f->kind)};
    d.m_field = f;
    return d;
}

bool MemberDescriptor::TakenFromSceneObject() const {
    // m_class is the class the lookup started from and the types must be equal, so a member
    // reached through a derived class gives false.
    return m_class->type == std::type_index(typeid(Host::SceneObject));
}

std::string MemberDescriptor::ToString() const {
    std::string text = m_class->fullName + "." + m_name;
    if (isField()) return text;
    text += "(";
    for (size_t i = 0; i < m_signature.size(); ++i)
        text += (i ? ", " : "") + m_signature[i];
    return text + ")";
}

bool MemberDescriptor::operator==(const MemberDescriptor& other) const {
    return m_memberType == other.m_memberType && m_class == other.m_class && m_name == other.m_name &&
           m_signature == other.m_signature;
}

// ---- byte form ------------------------------------------------------------------------------------------

Node MemberDescriptor::ToNode() const {
    ObjectNode o;
    o.className = std::string(DescriptorClass);
    o.fields.emplace_back("memberType", Node(static_cast<std::int32_t>(m_memberType)));
    o.fields.emplace_back("className", Node(m_class->fullName));
    o.fields.emplace_back("name", Node(m_name));
    ObjectBytes::Array types;
    for (const std::string& t : m_signature)
        types.emplace_back(t);
    o.fields.emplace_back("signature", Node(std::move(types)));
    return Node(std::move(o));
}

std::vector<std::uint8_t> MemberDescriptor::ToBytes() const {
    return ObjectBytes::Write(ToNode());
}

MemberDescriptor::ReadResult MemberDescriptor::FromBytes(std::span<const std::uint8_t> bytes,
                                                         std::optional<MemberDescriptor>& out,
                                                         std::string& error) {
    // Cleared first, so NotMember and Failed do not leave the caller's earlier descriptor in
    // place.
    out.reset();
    std::optional<Node> root = ObjectBytes::Read(bytes, error);
    if (!root) return ReadResult::Failed;
    const ObjectNode* o = root->As<ObjectNode>();
    // Other content is not an error here, so `error` stays as the caller passed it.
    if (!o || o->className != DescriptorClass) return ReadResult::NotMember;

    const Node* typeNode = o->Find("memberType");
    const std::int32_t* type = typeNode ? typeNode->As<std::int32_t>() : nullptr;
    const std::string* className = TextField(*o, "className");
    const std::string* name = TextField(*o, "name");
    const Node* signatureNode = o->Find("signature");
    const ObjectBytes::Array* signature = signatureNode ? signatureNode->As<ObjectBytes::Array>() : nullptr;
    // The range check is needed because the branch below treats whatever is not Field as a method.
    if (!type || (*type != 0 && *type != 1) || !className || !name || !signature) {
        error = "the stored member descriptor is incomplete";
        return ReadResult::Failed;
    }
    std::vector<std::string> types;
    for (const Node& n : *signature) {
        const std::string* t = n.As<std::string>();
        if (!t) {
            error = "the stored member signature holds something other than type names";
            return ReadResult::Failed;
        }
        types.push_back(*t);
    }

    if (*type == static_cast<std::int32_t>(MemberType::Field)) {
        out = Field(*className, *name);
        // Field looks up by name alone, so the type is compared here. A field stored as "int" and
        // now registered as float ends with "is now of type float"; an empty or longer stored
        // signature is refused as well.
        if (out && out->m_signature != types) {
            error = "field " + out->ToString() + " is now of type " + out->m_signature.front();
            out.reset();
            return ReadResult::Failed;
        }
    } else {
        out = Method(*className, *name, types);
    }
    // An unknown class, an unknown member, a field without a setter and a method with other
    // parameter types all end here with the same message.
    if (!out) {
        error = "no member " + *className + "." + *name + " with that signature is registered";
        return ReadResult::Failed;
    }
    return ReadResult::Found;
}

} // namespace Halcyra::Sequences
