/*
 * Turns the serializer's collections into versioned byte arrays and back. Writing builds a node
 * graph, a root with a version and entries, and passes it to ObjectBytes; reading checks the root,
 * decodes the entries, and returns no value but an error text on refusal. Writer and Reader walk
 * reflected objects and number the shared ones, so an object met twice comes back as one. A repeat
 * within an array is a short reference; in another array the object is written again under the
 * same id, which needs one SharedObjects passed through the whole save or load.
 */
#include "ui/core/VidaSerializerGraph.h"

#include "host/Reflect.h"
#include "ui/controls/list/ItemBase.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/core/sequences/ObjectBytes.h"
#include "ui/core/sequences/StoredValues.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/TextStyle.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace Halcyra::UI::SerializerGraph {

namespace {

using Host::Reflect::ClassInfo;
using Host::Reflect::FieldInfo;
using Host::Reflect::Registry;
using Sequences::ObjectBytes::Array;
using Sequences::ObjectBytes::Node;
using Sequences::ObjectBytes::ObjectNode;
using json = nlohmann::json;

// Starts the class names of roots and entries: the list items get a root ending in `ListItems` and
// entries ending in `ListItems.Entry`. Entries() demands the exact root name, so a change here
// makes stored arrays unreadable.
constexpr const char* kRoot = "Halcyra.UI.VidaSerializer.";
// Class name of a node that stands for an object written in full earlier in the same array. Its
// single member is kId.
constexpr const char* kRef = "$ref";
constexpr const char* kId = "$id";
// Base classes the reader accepts. The names must match the registered ones, because
// Reader::Shared also looks the base up to convert the pointer.
constexpr const char* kItemBase = "Halcyra.UI.List.ItemBase";
constexpr const char* kTextStyle = "Halcyra.UI.TextStyle";
constexpr const char* kImageStyle = "Halcyra.UI.ImageStyle";
constexpr const char* kViewBase = "Halcyra.UI.List.ViewBase";

// Gives up the whole array being handled. On the reading side Read() turns the exception into its
// error text; on the writing side it leaves the Write function, and the caller must catch it.
[[noreturn]] void Fail(const std::string& text) {
    throw std::runtime_error(text);
}

// Built once, on first use. Writer and Reader compare a field's type with this text to recognise
// style pointers, which need object ids rather than the field's own JSON form.
const std::string& TextStyleType() {
    static const std::string t = Host::Reflect::TypeName<std::shared_ptr<TextStyle>>();
    return t;
}
const std::string& ImageStyleType() {
    static const std::string t = Host::Reflect::TypeName<std::shared_ptr<ImageStyle>>();
    return t;
}

// ---- JSON values of fields <-> graph nodes -----------------------------------------------------------

// A field's scene-file form as a node: {"type", "fields"} objects (shared plain objects) keep their
// class name; other objects are written with an empty class name.
Node FromJson(const json& j) {
    switch (j.type()) {
    case json::value_t::null:
        return Node();
    case json::value_t::boolean:
        return Node(j.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: {
        // Integers that fit become int32 and larger ones become doubles: 2147483647 stays an
        // int32, 2147483648 does not. Unsigned values are compared as unsigned, since a huge one
        // converted to int64 first would turn negative and could pass the range test.
        if (j.is_number_unsigned()
                ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int32_t>::max())
                : (j.get<std::int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   j.get<std::int64_t>() <= std::numeric_limits<int32_t>::max()))
            return Node(std::int32_t(j.get<std::int64_t>()));
        return Node(j.get<double>());
    }
    case json::value_t::number_float:
        return Node(j.get<double>());
    case json::value_t::string:
        return Node(j.get<std::string>());
    case json::value_t::array: {
        Array a;
        a.reserve(j.size());
        for (const json& e : j)
            a.push_back(FromJson(e));
        return Node(std::move(a));
    }
    case json::value_t::object: {
        ObjectNode o;
        // Only an object with exactly these two members, a string and an object, counts as typed.
        // With a third member it is kept as a plain object, and `type` becomes an ordinary field.
        if (j.size() == 2 && j.contains("type") && j["type"].is_string() && j.contains("fields") &&
            j["fields"].is_object()) {
            o.className = j["type"].get<std::string>();
            for (const auto& [k, v] : j["fields"].items())
                o.fields.emplace_back(k, FromJson(v));
        } else {
            for (const auto& [k, v] : j.items())
                o.fields.emplace_back(k, FromJson(v));
        }
        return Node(std::move(o));
    }
    // Binary and discarded values have no node form and become null.
    default:
        return Node();
    }
}

// Goes the other way for field loaders that expect JSON. Bytes, int32, float and double all become
// JSON numbers, so the loader cannot tell from the JSON which of them the graph held.
json ToJson(const Node& n) {
    if (n.IsNull()) return nullptr;
    if (auto* b = n.As<bool>()) return *b;
    if (auto* b = n.As<std::uint8_t>()) return *b;
    if (auto* i = n.As<std::int32_t>()) return *i;
    if (auto* f = n.As<float>()) return *f;
    if (auto* d = n.As<double>()) return *d;
    if (auto* s = n.As<std::string>()) return *s;
    if (auto* a = n.As<Array>()) {
        json out = json::array();
        for (const Node& e : *a)
            out.push_back(ToJson(e));
        return out;
    }
    // The pointer is not tested: whatever is left here must be an object, so a new kind of node
    // needs its own branch above.
    const ObjectNode& o = *n.As<ObjectNode>();
    json fields = json::object();
    // Assigning by key means that a repeated field name keeps its last value.
    for (const auto& [k, v] : o.fields)
        fields[k] = ToJson(v);
    if (o.className.empty()) return fields;
    return json{{"type", o.className}, {"fields", std::move(fields)}};
}

// ---- writing -------------------------------------------------------------------------------------------

class Writer {
public:
    // Without a caller's set, ids are numbered for this Writer alone. m_shared may point into the
    // Writer itself, so a copy would still refer to the first one's set.
    explicit Writer(SharedObjects* shared) : m_shared(shared ? shared : &m_own) {}

    // Say TextStyles wrote style A as id 1 and B as id 2. An item in ListItems that holds A
    // becomes id 3 and contains A in full again, still as id 1; the next item holding A gets only
    // a reference to 1. Objects are recognised by address, so they must stay alive until the save
    // ends.
    template <class T> Node Shared(const std::shared_ptr<T>& object) {
        if (!object) return Node();
        const void* key = object.get();
        auto known = m_shared->written.find(key);
        // A reference is allowed only if the body is already in this array. Being known from an
        // earlier array is not enough, because the reader resolves references within one array.
        if (known != m_shared->written.end() && m_here.count(key)) {
            ObjectNode ref;
            ref.className = kRef;
            ref.fields.emplace_back(kId, Node(known->second));
            return Node(std::move(ref));
        }
        // Ids count up from 1 in the order objects are first met. They name objects inside one
        // save and are unrelated to the element and item ids from GetID.
        if (known == m_shared->written.end())
            known = m_shared->written.emplace(key, int32_t(m_shared->written.size()) + 1).first;
        int32_t id = known->second;
        // Marked before its fields are written, so a path leading back to this object ends in a
        // reference instead of endless recursion.
        m_here.insert(key);
        const ClassInfo* info = Registry::Of(std::type_index(typeid(*object)));
        if (!info) Fail(std::string("class ") + typeid(*object).name() + " is not registered");
        // The cast gives the address of the whole object, matching `info`, which was looked up by
        // runtime type rather than by T.
        ObjectNode o = Object(dynamic_cast<const void*>(object.get()), *info);
        o.fields.insert(o.fields.begin(), {kId, Node(id)});
        return Node(std::move(o));
    }

    // `object` points at the most derived class `info`.
    ObjectNode Object(const void* object, const ClassInfo& info) {
        ObjectNode o;
        o.className = info.fullName;
        for (const FieldInfo* field : info.AllFields()) {
            // Fields not marked as stored are left out here, and Reader::Fill refuses them if they
            // turn up in an array.
            if (!field->stored) continue;
            const void* owner = Host::Reflect::Upcast(&info, const_cast<void*>(object), field->owner);
            if (!owner) continue;
            o.fields.emplace_back(field->name, Field(owner, *field));
        }
        return o;
    }

private:
    // Tries the special forms first: style pointers become shared objects, vectors, quaternions
    // and colors become surrogates, and host object references become null. Everything else goes
    // through the field's own save function. SetField mirrors these choices, so the two must
    // change together.
    Node Field(const void* owner, const FieldInfo& field) {
        if (field.address && field.type == TextStyleType())
            return Shared(
                *static_cast<const std::shared_ptr<TextStyle>*>(field.address(const_cast<void*>(owner))));
        if (field.address && field.type == ImageStyleType())
            return Shared(
                *static_cast<const std::shared_ptr<ImageStyle>*>(field.address(const_cast<void*>(owner))));
        if (field.get) {
            Host::Reflect::Value v = field.get(owner);
            // Host value types go through the surrogates the filters' arguments use.
            if (std::holds_alternative<Host::Vector2>(v) || std::holds_alternative<Host::Vector3>(v) ||
                std::holds_alternative<Host::Vector4>(v) || std::holds_alternative<Host::Quaternion>(v) ||
                std::holds_alternative<Host::Color>(v))
                return Sequences::StoredValues::ToNode(v);
            if (std::holds_alternative<Host::Ref<Host::Object>>(v)) return Node(); // host objects stay out
        }
        // One field that cannot be stored fails the entire array, rather than being dropped
        // silently from the saved data.
        if (!field.save) Fail("field '" + field.name + "' cannot be stored");
        // Host objects nested deeper in the value, where the test above does not see them, are
        // written as null by this callback.
        return FromJson(field.save(owner, [](const Host::Object*) { return json(nullptr); }));
    }

    SharedObjects m_own;
    SharedObjects* m_shared;
    std::unordered_set<const void*> m_here; // written in full in this array
};

// Version is written into each array separately, so the reader judges each one by its own number.
ObjectNode Root(const char* collection, Array entries) {
    ObjectNode root;
    root.className = std::string(kRoot) + collection;
    root.fields.emplace_back("version", Node(Version));
    root.fields.emplace_back("entries", Node(std::move(entries)));
    return root;
}

// The readers find an entry's members by name and do not check this class name.
ObjectNode Entry(const char* collection, std::vector<std::pair<std::string, Node>> fields) {
    ObjectNode o;
    o.className = std::string(kRoot) + collection + ".Entry";
    o.fields = std::move(fields);
    return o;
}

Bytes Finish(ObjectNode root) {
    return Sequences::ObjectBytes::Write(Node(std::move(root)));
}

template <class T>
Bytes WriteStyles(const char* collection, const StyleMap<T>& styles, SharedObjects* shared) {
    Writer w(shared);
    Array entries;
    // Null styles are skipped because ReadStyles refuses them. The registry name is not written:
    // on reading, the style's own name becomes the key.
    for (const auto& [name, style] : styles)
        if (style) entries.push_back(w.Shared(style));
    return Finish(Root(collection, std::move(entries)));
}

Bytes WriteLinks(const char* collection, const TextLinks& links) {
    Array entries;
    // An item is identified by its item id, not by an object id, so links can be read without a
    // SharedObjects.
    for (const auto& [item, list] : links) {
        Array out;
        for (const VidaSerializer::StyleLink& link : list) {
            ObjectNode l;
            l.className = "Halcyra.UI.VidaSerializer.StyleLink";
            l.fields.emplace_back("class", Node(link.field.className));
            l.fields.emplace_back("field", Node(link.field.name));
            l.fields.emplace_back("style", Node(link.style));
            out.push_back(Node(std::move(l)));
        }
        entries.push_back(Node(Entry(collection, {{"item", Node(item)}, {"links", Node(std::move(out))}})));
    }
    return Finish(Root(collection, std::move(entries)));
}

// ---- reading -------------------------------------------------------------------------------------------

const ObjectNode& AsObject(const Node& n, const char* what) {
    const ObjectNode* o = n.As<ObjectNode>();
    if (!o) Fail(std::string(what) + " is not an object");
    return *o;
}
// Throws when the member is missing; members nobody asks for go unnoticed, unlike in Reader::Fill.
const Node& Member(const ObjectNode& o, const char* name) {
    const Node* n = o.Find(name);
    if (!n) Fail("a " + o.className + " has no '" + name + "'");
    return *n;
}
// Accepts an int32 node only. A number held as a double is refused, even if its value is whole.
int32_t AsInt(const Node& n, const char* what) {
    const int32_t* i = n.As<int32_t>();
    if (!i) Fail(std::string(what) + " is not an int32");
    return *i;
}
const std::string& AsString(const Node& n, const char* what) {
    const std::string* s = n.As<std::string>();
    if (!s) Fail(std::string(what) + " is not a string");
    return *s;
}
const Array& AsArray(const Node& n, const char* what) {
    const Array* a = n.As<Array>();
    if (!a) Fail(std::string(what) + " is not an array");
    return *a;
}

// The registered class named exactly `name`, deriving from `base` and constructible.
const ClassInfo& ClassNamed(const std::string& name, const char* base) {
    const ClassInfo* info = Registry::Find(name);
    if (!info || info->fullName != name) Fail("unknown class '" + name + "'");
    // Does not test whether an object can be made. Reader::Shared does that itself, while
    // ReadListViews needs just the type, so a view class that cannot be made still passes.
    if (!info->IsSubclassOf(base)) Fail("class '" + name + "' is not a " + base);
    return *info;
}

// Rebuilds the objects of one array. Use a new Reader for each array and call Share() after its
// last entry.
class Reader {
public:
    // `shared` (or none) holds the objects of the arrays read before; `version` 1 ids are per array.
    Reader(SharedObjects* shared, int32_t version) : m_earlier(version >= 2 ? shared : nullptr) {}

    // A shared object of a class deriving from T's registered class, or a reference to one read before.
    template <class T> std::shared_ptr<T> Shared(const Node& node, const char* base) {
        if (node.IsNull()) return nullptr;
        const ObjectNode& o = AsObject(node, "a shared object");
        // References resolve against this array alone. An object enters m_objects only after its
        // fields are read, so a reference from inside an object to itself is refused.
        if (o.className == kRef) {
            if (o.fields.size() != 1) Fail("a reference has other members");
            auto it = m_objects.find(AsInt(Member(o, kId), "a reference's id"));
            if (it == m_objects.end()) Fail("a reference to an object not read before");
            // The stored pointer has lost its type and was made for `base`; casting it to a T that
            // belongs to another base would be wrong.
            if (it->second.base != base) Fail("a reference to an object of another kind");
            return std::static_pointer_cast<T>(it->second.object);
        }
        const ClassInfo& info = ClassNamed(o.className, base);
        if (!info.make) Fail("class '" + o.className + "' cannot be made");
        int32_t id = AsInt(Member(o, kId), "an object's id");
        // Catches a repeated body as well as a body nested inside the object with the same id,
        // which is still in m_reading.
        if (m_objects.count(id) || m_reading.count(id))
            Fail("two objects share the id " + std::to_string(id));
        m_reading.insert(id);
        std::shared_ptr<void> made = info.make();
        void* object = made.get();
        Fill(object, info, o);
        const ClassInfo* baseInfo = Registry::Find(base);
        T* asBase = static_cast<T*>(Host::Reflect::Upcast(&info, object, baseInfo));
        if (!asBase) Fail("class '" + o.className + "' cannot be seen as a " + base);
        // Shares ownership with `made` but points at the T part, so the object is still destroyed
        // the way it was made.
        std::shared_ptr<T> typed(made, asBase);
        m_reading.erase(id);
        // The same object met in an earlier array of this load: that one is the object.
        if (m_earlier)
            if (auto it = m_earlier->read.find(id); it != m_earlier->read.end()) {
                if (it->second.info != &info || it->second.base != base)
                    Fail("the id " + std::to_string(id) + " is a " + it->second.info->fullName +
                         " in an earlier array, not a " + o.className);
                typed = std::static_pointer_cast<T>(it->second.object);
            }
        m_objects.emplace(id, SharedObjects::Known{typed, &info, base});
        return typed;
    }

    // After the whole array was read: its objects are known to the arrays read after it.
    void Share() {
        // Skipped when an entry fails, since the exception leaves first, so a refused array passes
        // no objects on. emplace keeps the entry already there for an id known earlier.
        if (m_earlier)
            for (auto& [id, known] : m_objects)
                m_earlier->read.emplace(id, std::move(known));
    }

private:
    // Fields missing from the node keep the values the new object was made with, while a name the
    // class does not store fails the array. Removing or renaming a stored field therefore makes
    // older arrays unreadable.
    void Fill(void* object, const ClassInfo& info, const ObjectNode& o) {
        for (const auto& [name, value] : o.fields) {
            // The id is bookkeeping added by Writer::Shared, not a field of the class.
            if (name == kId) continue;
            const FieldInfo* field = info.FindField(name);
            if (!field || !field->stored)
                Fail("class '" + info.fullName + "' has no stored field '" + name + "'");
            void* owner = Host::Reflect::Upcast(&info, object, field->owner);
            if (!owner) Fail("field '" + name + "' is out of reach");
            SetField(owner, *field, value);
        }
    }

    void SetField(void* owner, const FieldInfo& field, const Node& value) {
        if (field.address && field.type == TextStyleType()) {
            *static_cast<std::shared_ptr<TextStyle>*>(field.address(owner)) =
                Shared<TextStyle>(value, kTextStyle);
            return;
        }
        if (field.address && field.type == ImageStyleType()) {
            *static_cast<std::shared_ptr<ImageStyle>*>(field.address(owner)) =
                Shared<ImageStyle>(value, kImageStyle);
            return;
        }
        // Surrogates are recognised by the `Host.` prefix of their class name. A field without a
        // setter falls through to its JSON loader.
        if (const ObjectNode* o = value.As<ObjectNode>();
            o && o->className.rfind("Host.", 0) == 0 && field.set) {
            std::string error;
            auto v = Sequences::StoredValues::FromNode(value, error);
            if (!v) Fail("field '" + field.name + "': " + error);
            if (!field.set(owner, *v)) Fail("field '" + field.name + "' cannot hold a " + o->className);
            return;
        }
        if (!field.load) Fail("field '" + field.name + "' cannot be read");
        std::string error;
        // References to host objects were written as null, so no lookup is offered here; any name
        // the loader asks for gives null.
        auto noObjects = [](const std::string&, const std::string&) -> Host::Object* { return nullptr; };
        if (!field.load(owner, ToJson(value), noObjects, error)) Fail("field '" + field.name + "': " + error);
    }

    // Null when the caller passed no set or the array is version 1, whose ids may repeat between
    // arrays and must not be matched.
    SharedObjects* m_earlier;
    std::unordered_map<int32_t, SharedObjects::Known> m_objects;
    std::unordered_set<int32_t> m_reading;
};

// The entries of a graph whose root is `collection`, and the graph's version.
std::pair<const Array*, int32_t> Entries(const Node& root, const char* collection) {
    const ObjectNode& o = AsObject(root, "the root");
    if (o.className != std::string(kRoot) + collection)
        Fail("the root is a '" + o.className + "', not a " + kRoot + collection);
    int32_t version = AsInt(Member(o, "version"), "the version");
    // Older versions are still accepted and newer ones refused. The entries are returned as a
    // pointer into `root`, which the caller must keep alive.
    if (version < 1 || version > Version) Fail("unknown version");
    return {&AsArray(Member(o, "entries"), "the entries"), version};
}

// `decode(entries, version)` makes the collection.
template <class Result, class Decode>
std::optional<Result> Read(ByteSpan bytes, const char* collection, std::string& error, Decode decode) {
    try {
        // The graph stays alive until decode returns, because the entries point into it. If the
        // bytes themselves are malformed, the error text comes from ObjectBytes.
        std::optional<Node> graph = Sequences::ObjectBytes::Read(bytes, error);
        if (!graph) return std::nullopt;
        auto [entries, version] = Entries(*graph, collection);
        // The result is returned only when decode finishes, so a bad last entry discards the whole
        // collection rather than leaving a partial one.
        return decode(*entries, version);
    } catch (const std::exception& e) { // ours, or a field's own reader giving up
        error = e.what();
    }
    return std::nullopt;
}

template <class T>
std::optional<StyleMap<T>> ReadStyles(ByteSpan bytes, const char* collection, const char* base,
                                      std::string& error, SharedObjects* shared) {
    return Read<StyleMap<T>>(bytes, collection, error, [&](const Array& entries, int32_t version) {
        Reader r(shared, version);
        StyleMap<T> out;
        for (const Node& e : entries) {
            std::shared_ptr<T> style = r.Shared<T>(e, base);
            if (!style) Fail("a style is missing");
            // Names must be unique because links find a style by its name. Every new style is
            // compared with all earlier ones.
            for (const auto& [name, existing] : out)
                if (name == style->name) Fail("two styles are named '" + name + "'");
            out.emplace_back(style->name, style);
        }
        r.Share();
        return out;
    });
}

std::optional<TextLinks> ReadLinks(ByteSpan bytes, const char* collection, std::string& error) {
    return Read<TextLinks>(bytes, collection, error, [&](const Array& entries, int32_t) {
        TextLinks out;
        for (const Node& e : entries) {
            const ObjectNode& entry = AsObject(e, "an entry");
            // A repeated item id adds to the same list instead of replacing it.
            auto& list = out[AsInt(Member(entry, "item"), "an item id")];
            for (const Node& l : AsArray(Member(entry, "links"), "the links")) {
                const ObjectNode& link = AsObject(l, "a link");
                list.push_back({{AsString(Member(link, "class"), "a link's class"),
                                 AsString(Member(link, "field"), "a link's field")},
                                AsString(Member(link, "style"), "a link's style")});
            }
        }
        return out;
    });
}

} // namespace

// ---- the eight collections -----------------------------------------------------------------------------

Bytes WriteTextStyles(const StyleMap<TextStyle>& styles, SharedObjects* shared) {
    return WriteStyles("TextStyles", styles, shared);
}
Bytes WriteImageStyles(const StyleMap<ImageStyle>& styles, SharedObjects* shared) {
    return WriteStyles("ImageStyles", styles, shared);
}

Bytes WriteListViews(const decltype(VidaSerializer::listViews)& views) {
    Array entries;
    for (const auto& [list, counts] : views) {
        Array out;
        for (const auto& [type, count] : counts) {
            // A type_index means nothing outside the running program, so the class is stored by
            // its registered name and looked up again on reading.
            const ClassInfo* info = Registry::Of(type);
            if (!info) Fail(std::string("view class ") + type.name() + " is not registered");
            ObjectNode surrogate; // a class travels as its full name
            surrogate.className = "System.Type";
            surrogate.fields.emplace_back("name", Node(info->fullName));
            ObjectNode c;
            c.className = "Halcyra.UI.VidaSerializer.ViewCount";
            c.fields.emplace_back("class", Node(std::move(surrogate)));
            c.fields.emplace_back("count", Node(count));
            out.push_back(Node(std::move(c)));
        }
        entries.push_back(Node(Entry("ListViews", {{"list", Node(list)}, {"views", Node(std::move(out))}})));
    }
    return Finish(Root("ListViews", std::move(entries)));
}

Bytes WriteListItems(const decltype(VidaSerializer::listItems)& items, SharedObjects* shared) {
    Writer w(shared);
    Array entries;
    for (const auto& [list, contents] : items) {
        Array out;
        // Null items are written as null nodes and read back as null, which keeps the positions of
        // the others.
        for (const auto& item : contents)
            out.push_back(w.Shared(item));
        entries.push_back(Node(Entry("ListItems", {{"list", Node(list)}, {"items", Node(std::move(out))}})));
    }
    return Finish(Root("ListItems", std::move(entries)));
}

Bytes WriteAbstractItems(const decltype(VidaSerializer::abstractItems)& items, SharedObjects* shared) {
    Writer w(shared);
    Array entries;
    // A dropdown without a summary keeps its entry with a null item, so the key survives the round
    // trip.
    for (const auto& [dropdown, item] : items)
        entries.push_back(
            Node(Entry("AbstractItems", {{"dropdown", Node(dropdown)}, {"item", w.Shared(item)}})));
    return Finish(Root("AbstractItems", std::move(entries)));
}

Bytes WritePreselectedItems(const decltype(VidaSerializer::preselectedItems)& selection) {
    Array entries;
    // A list with nothing selected still gets an entry with an empty array.
    for (const auto& [list, ids] : selection) {
        Array out;
        for (int32_t id : ids)
            out.push_back(Node(id));
        entries.push_back(
            Node(Entry("PreselectedItems", {{"list", Node(list)}, {"ids", Node(std::move(out))}})));
    }
    return Finish(Root("PreselectedItems", std::move(entries)));
}

Bytes WriteTextLinks(const TextLinks& links) {
    return WriteLinks("TextStyleLinks", links);
}
Bytes WriteImageLinks(const TextLinks& links) {
    return WriteLinks("ImageStyleLinks", links);
}

std::optional<StyleMap<TextStyle>> ReadTextStyles(ByteSpan bytes, std::string& error, SharedObjects* shared) {
    return ReadStyles<TextStyle>(bytes, "TextStyles", kTextStyle, error, shared);
}
std::optional<StyleMap<ImageStyle>> ReadImageStyles(ByteSpan bytes, std::string& error,
                                                    SharedObjects* shared) {
    return ReadStyles<ImageStyle>(bytes, "ImageStyles", kImageStyle, error, shared);
}

std::optional<decltype(VidaSerializer::listViews)> ReadListViews(ByteSpan bytes, std::string& error) {
    using Result = decltype(VidaSerializer::listViews);
    return Read<Result>(bytes, "ListViews", error, [&](const Array& entries, int32_t) {
        Result out;
        for (const Node& e : entries) {
            const ObjectNode& entry = AsObject(e, "an entry");
            auto& counts = out[AsInt(Member(entry, "list"), "a list id")];
            for (const Node& v : AsArray(Member(entry, "views"), "the views")) {
                const ObjectNode& c = AsObject(v, "a view count");
                const ObjectNode& surrogate = AsObject(Member(c, "class"), "a view class");
                if (surrogate.className != "System.Type")
                    Fail("a view class is a '" + surrogate.className + "'");
                const ClassInfo& info =
                    ClassNamed(AsString(Member(surrogate, "name"), "a class name"), kViewBase);
                // If a class appears twice for one list, the last count wins.
                counts[info.type] = AsInt(Member(c, "count"), "a view count");
            }
        }
        return out;
    });
}

std::optional<decltype(VidaSerializer::listItems)> ReadListItems(ByteSpan bytes, std::string& error,
                                                                 SharedObjects* shared) {
    using Result = decltype(VidaSerializer::listItems);
    return Read<Result>(bytes, "ListItems", error, [&](const Array& entries, int32_t version) {
        Reader r(shared, version);
        Result out;
        for (const Node& e : entries) {
            const ObjectNode& entry = AsObject(e, "an entry");
            auto& items = out[AsInt(Member(entry, "list"), "a list id")];
            // Reading each item as ItemBase records that base for its id, which ReadAbstractItems
            // must match.
            for (const Node& item : AsArray(Member(entry, "items"), "the items"))
                items.push_back(r.Shared<List::ItemBase>(item, kItemBase));
        }
        r.Share();
        return out;
    });
}

std::optional<decltype(VidaSerializer::abstractItems)> ReadAbstractItems(ByteSpan bytes, std::string& error,
                                                                         SharedObjects* shared) {
    using Result = decltype(VidaSerializer::abstractItems);
    // Used only in the error text below; empty if the class is not registered.
    static const std::string summaryClass = Registry::Of(typeid(List::ValueItem<std::string>))
                                                ? Registry::Of(typeid(List::ValueItem<std::string>))->fullName
                                                : std::string();
    return Read<Result>(bytes, "AbstractItems", error, [&](const Array& entries, int32_t version) {
        Reader r(shared, version);
        Result out;
        for (const Node& e : entries) {
            const ObjectNode& entry = AsObject(e, "an entry");
            int32_t dropdown = AsInt(Member(entry, "dropdown"), "a dropdown id");
            // Read as ItemBase rather than as the summary class, so that an item also present in
            // ListItems matches the base recorded there and is adopted. The dynamic cast then
            // checks the actual class.
            auto item = r.Shared<List::ItemBase>(Member(entry, "item"), kItemBase);
            auto summary = std::dynamic_pointer_cast<List::ValueItem<std::string>>(item);
            // A null item is allowed; an item of any other class fails the whole array.
            if (item && !summary) Fail("a summary item is not a " + summaryClass);
            out[dropdown] = summary;
        }
        r.Share();
        return out;
    });
}

std::optional<decltype(VidaSerializer::preselectedItems)> ReadPreselectedItems(ByteSpan bytes,
                                                                               std::string& error) {
    using Result = decltype(VidaSerializer::preselectedItems);
    return Read<Result>(bytes, "PreselectedItems", error, [&](const Array& entries, int32_t) {
        Result out;
        for (const Node& e : entries) {
            const ObjectNode& entry = AsObject(e, "an entry");
            auto& ids = out[AsInt(Member(entry, "list"), "a list id")];
            // Only the number type is checked here, not whether an item with that id exists.
            for (const Node& id : AsArray(Member(entry, "ids"), "the ids"))
                ids.push_back(AsInt(id, "an item id"));
        }
        return out;
    });
}

// Text and image links share one format and differ in the root name, so passing one kind's bytes
// to the other reader is refused.
std::optional<TextLinks> ReadTextLinks(ByteSpan bytes, std::string& error) {
    return ReadLinks(bytes, "TextStyleLinks", error);
}
std::optional<TextLinks> ReadImageLinks(ByteSpan bytes, std::string& error) {
    return ReadLinks(bytes, "ImageStyleLinks", error);
}

} // namespace Halcyra::UI::SerializerGraph
