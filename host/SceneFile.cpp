// Scene files. Index: 1. messages and paths  2. the loader  3. the writer
#include "host/SceneFile.h"

#include "host/Component.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <typeindex>

namespace Host::SceneFile {

using nlohmann::json;

namespace {

// ---- 1. messages and paths -----------------------------------------------------------------------------

// Deeper trees are refused: every walk of the tree (here and in the host) recurses per level.
constexpr int MaxDepth = 256;

// nlohmann's messages start with "[json.exception.type_error.302] "; the rest is the useful part.
std::string CleanMessage(std::string text) {
    // Searching backwards from position 0 tests only the start of the text.
    // "[json.exception.type_error.302] type must be number" becomes "type must be number"; a text
    // without the prefix is returned unchanged.
    if (text.rfind("[json.exception.", 0) == 0)
        if (size_t end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
    return text;
}

// Line and column (1-based, as the JSON reader counts them) after `bytesRead` bytes of `text`.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t bytesRead) {
    // The reader's count can be one past the end when the input stops early: for the text "{" it
    // is 2. Only real bytes are scanned, yet the column still comes out as 2 - 0 = 2.
    size_t scanned = std::min(bytesRead, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < scanned; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, bytesRead - lineStart};
}

// The JSON reader's own document builder throws some errors (a number too large) without a position,
// so the document is built here from its events, and every error comes with the bytes read so far.
struct ReadError {
    size_t byte = 0;
    std::string message;
};

// Turns the reader's events into a json tree. Scalars go through Add, containers through Open and
// Close, and m_open is the path from the root to the container being filled. Returning true lets
// the reader go on; parse_error returns false, which ends the read.
class DocumentBuilder : public json::json_sax_t {
public:
    DocumentBuilder(json& root, ReadError& error) : m_root(root), m_error(error) {}

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t& v) override { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& k) override {
        // Kept until the event of its value arrives. Place uses it before a nested object can
        // overwrite it with its own keys.
        m_key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }
    // The byte count goes to LineAndColumn later, so the line and column that the reader puts into
    // its own message are cut off here.
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) override {
        m_error.byte = position;
        m_error.message = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        if (size_t at = m_error.message.find("parse error at line "); at != std::string::npos)
            if (size_t colon = m_error.message.find(": ", at); colon != std::string::npos)
                m_error.message.erase(0, colon + 2);
        m_error.message = CleanMessage(m_error.message);
        return false;
    }

private:
    // Puts a scalar or a still empty container where the next value belongs: the root when nothing
    // is open, the end of an open array, or the slot under m_key. The returned address is what
    // Open pushes.
    json* Place(json value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        json& top = *m_open.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        // A key repeated within one object lands in the same slot, so its last value wins.
        json& slot = top[m_key];
        slot = std::move(value);
        return &slot;
    }
    bool Add(json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json container) {
        // The container is placed first and filled in place. In [[1],[2]] the outer array grows
        // for its second element only after the first inner one was popped, so a reallocation
        // never moves a container that is still in m_open.
        m_open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        m_open.pop_back();
        return true;
    }
    json& m_root;
    ReadError& m_error;
    std::vector<json*> m_open; // containers being filled; their addresses stay put while open
    std::string m_key;
};

// On false, `error` is filled and `doc` may hold a half-built tree that must not be used.
bool ParseJson(std::string_view text, json& doc, ReadError& error) {
    DocumentBuilder builder(doc, error);
    return json::sax_parse(text.begin(), text.end(), &builder);
}

// "Canvas/Panel/Icon" gives "Canvas" and "Panel/Icon"; "Canvas" alone gives "Canvas" and an empty
// rest. Both views point into the text behind `path`, which must outlive them.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// An empty rest means the path named the root itself. Callers match the root's name themselves,
// because SceneObject::Find looks at children and not at its own name.
SceneObject* FindUnder(SceneObject* root, std::string_view rest) {
    return rest.empty() ? root : root->Find(rest);
}

// First component on `object` whose registered class is `type` or derives from it.
Component* ComponentOfType(const SceneObject* object, std::string_view type) {
    // The text is turned into a registered class first, so the comparison below works with the
    // full name whatever form the file used.
    const Reflect::ClassInfo* wanted = Reflect::Registry::Find(type);
    if (!wanted) return nullptr;
    for (auto& c : object->components()) {
        const Reflect::ClassInfo* info = Reflect::Registry::Of(c.get());
        if (info && info->IsSubclassOf(wanted->fullName)) return c.get();
    }
    return nullptr;
}

// A reference text against the live scene and template store ("@" for templates).
Object* FindLive(std::string_view path, std::string_view type, const std::vector<SceneObject*>& skip = {}) {
    SceneObject* object = nullptr;
    if (!path.empty() && path.front() == '@') {
        auto [first, rest] = SplitFirst(path.substr(1));
        for (auto& t : Templates::All()) {
            // `skip` holds roots that must not match here. The first other template with the name
            // decides: if `rest` is not found under it, later ones of the same name are not tried.
            if (t->name() != first || std::find(skip.begin(), skip.end(), t.get()) != skip.end()) continue;
            object = FindUnder(t.get(), rest);
            break;
        }
    } else if (!path.empty()) {
        object = Scene::Active().Find(path);
    }
    // Without a type the object itself is the target; with one, it is a component on that object,
    // or nullptr when none fits.
    if (!object || type.empty()) return object;
    return ComponentOfType(object, type);
}

// Compares the exact class, so anything derived from Transform counts as a rect transform. `t`
// must not be null: typeid would throw.
bool IsRect(const Transform* t) {
    return std::type_index(typeid(*t)) != std::type_index(typeid(Transform));
}

// The field functions get a pointer to the class that declares the field. Its address can differ
// from that of the Object base, so the owner's own cast makes it.
void* As(const Reflect::FieldInfo* f, Object* o) {
    return f->owner && f->owner->cast ? f->owner->cast(o) : nullptr;
}

// ---- 2. the loader -------------------------------------------------------------------------------------

struct PendingFields {
    Component* target; // a component or a transform of the trees being built
    const Reflect::ClassInfo* info;
    // Points into the document held by Loader::Run, which must stay alive and unchanged until
    // LoadFields is done.
    const json* fields;
    std::string path;
};

// Serves one load: the counts, root lists and pending fields are not reset, so each load needs a
// new instance. Trees are built and filled apart from the live scene, which changes only in
// Attach.
class Loader {
public:
    Loader(std::string_view file, Mode mode) : m_file(file), m_mode(mode) {}

    Result Run(std::string_view text) {
        json doc;
        ReadError failure;
        // A failed read returns before anything is built, so the active scene and the templates
        // stay as they were.
        if (!ParseJson(text, doc, failure)) {
            auto [line, column] = LineAndColumn(text, failure.byte);
            Log::Error("SceneFile: " + m_file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                       ": " + Log::Clip(failure.message, 400));
            ++m_result.errors;
            return m_result;
        }
        if (!doc.is_object()) {
            Error("", "a scene file holds one JSON object");
            return m_result;
        }
        // Set before the parts are read. From here on a bad part adds an error, but parsed stays
        // true.
        m_result.parsed = true;
        // The order matters: references in fields need the objects of the whole file, and Awake,
        // which runs in Attach, must find the fields already set.
        ReadDocument(doc);
        LoadFields();
        Attach(doc);
        return m_result;
    }

private:
    // Counts one skipped part; a single error makes the Result false. An empty `where` leaves the
    // path out of the message.
    void Error(const std::string& where, const std::string& what) {
        Log::Error("SceneFile: " + m_file + ": " + (where.empty() ? "" : Log::Clip(where, 300) + ": ") +
                   Log::Clip(what, 400));
        ++m_result.errors;
    }
    // Counted apart from errors, so a load with warnings alone still gives a true Result.
    void Warning(const std::string& where, const std::string& what) {
        Log::Warning("SceneFile: " + m_file + ": " + (where.empty() ? "" : Log::Clip(where, 300) + ": ") +
                     Log::Clip(what, 400));
        ++m_result.warnings;
    }

    // Only reports; the caller goes on reading the keys it knows. `j` must be an object, since
    // items() on an array would hand out indexes as keys.
    void WarnUnknownKeys(const json& j, std::initializer_list<std::string_view> known,
                         const std::string& where) {
        for (auto& [key, value] : j.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                Warning(where, "unknown key '" + Log::Clip(key) + "'");
    }

    void ReadDocument(const json& doc) {
        WarnUnknownKeys(doc, {"name", "objects", "templates"}, "");
        // A wrong name costs an error but not the load: Attach falls back to "Scene".
        if (doc.contains("name") && !doc["name"].is_string()) Error("", "'name' must be a string");
        ReadList(doc, "objects", false, m_roots);
        ReadList(doc, "templates", true, m_templates);
    }

    void ReadList(const json& doc, const char* key, bool templates, std::vector<SceneObject*>& out) {
        // A missing list counts as empty. The test must come before the access, because operator[]
        // on a const json may not be given an absent key.
        if (!doc.contains(key)) return;
        const json& list = doc[key];
        if (!list.is_array()) {
            Error("", std::string("'") + key + "' must be an array");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string slot = std::string(key) + "[" + std::to_string(i) + "]";
            // Null means the entry was refused and already reported; the entries after it are
            // still built.
            if (SceneObject* root = Build(list[i], nullptr, templates ? "@" : "", slot, 0))
                out.push_back(root);
        }
    }

    // One object and its subtree, scene-less. `prefix` is the parent's path ("@" or "Canvas/").
    SceneObject* Build(const json& j, SceneObject* parent, const std::string& prefix, const std::string& slot,
                       int depth) {
        // Until the name is known, the position stands in for it: "objects[0]" for a root,
        // "Canvas/children[2]" for the third child of Canvas.
        std::string where = parent ? prefix + slot : slot;
        // Roots have depth 0, so depths 0 to 255 are built, 256 levels in all. An object at depth
        // 256 is dropped with its subtree.
        if (depth >= MaxDepth) {
            Error(where, "objects nested deeper than " + std::to_string(MaxDepth) + " levels are skipped");
            return nullptr;
        }
        if (!j.is_object()) {
            Error(where, "an object must be a JSON object");
            return nullptr;
        }
        if (!j.contains("name") || !j["name"].is_string()) {
            Error(where, "the object has no name");
            return nullptr;
        }
        std::string name = j["name"].get<std::string>();
        std::string path = prefix + name;
        WarnUnknownKeys(j, {"name", "active", "layer", "tag", "rect", "transform", "components", "children"},
                        path);

        // Read before the object is made, because creation picks the transform class.
        bool rect = Flag(j, "rect", false, path);
        // Roots, those meant for the scene included, start out in the template store. A child
        // takes its parent's null scene, so nothing is woken while the trees grow.
        SceneObject* object =
            parent ? SceneObject::Create(name, parent, rect) : SceneObject::CreateDetached(name, rect);
        object->SetActive(Flag(j, "active", true, path)); // scene-less: no lifecycle call yet
        if (j.contains("layer")) {
            const json& layer = j["layer"];
            // 3.0 is a float to the reader and is refused. The range is tested as long long before
            // narrowing to int, so 4294967296 cannot wrap round to layer 0.
            if (layer.is_number_integer() && layer.get<long long>() >= 0 && layer.get<long long>() <= 31)
                object->setLayer(layer.get<int>());
            else
                Error(path, "'layer' must be an integer from 0 to 31");
        }
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                object->tag = j["tag"].get<std::string>();
            else
                Error(path, "'tag' must be a string");
        }
        // The transform already exists, made along with the object, so its values are only
        // deferred, like the fields of a component.
        if (j.contains("transform")) {
            if (j["transform"].is_object())
                Defer(object->transform(), &j["transform"], path);
            else
                Error(path, "'transform' must be an object of field values");
        }
        if (j.contains("components")) BuildComponents(j["components"], object, path);
        if (j.contains("children")) {
            const json& children = j["children"];
            if (!children.is_array()) {
                Error(path, "'children' must be an array");
            } else {
                // A refused child is dropped alone: the null from Build is ignored, and its
                // siblings and this object stay.
                for (size_t i = 0; i < children.size(); ++i)
                    Build(children[i], object, path + "/", "children[" + std::to_string(i) + "]", depth + 1);
            }
        }
        return object;
    }

    // Only JSON true and false count. "active": 1 logs an error and gives the fallback, and the
    // object is still built.
    bool Flag(const json& j, const char* key, bool fallback, const std::string& where) {
        if (!j.contains(key)) return fallback;
        if (j[key].is_boolean()) return j[key].get<bool>();
        Error(where, std::string("'") + key + "' must be true or false");
        return fallback;
    }

    void BuildComponents(const json& list, SceneObject* object, const std::string& path) {
        if (!list.is_array()) {
            Error(path, "'components' must be an array");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            std::string slot = path + ": components[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Error(slot, "a component needs a \"type\"");
                continue;
            }
            std::string type = entry["type"].get<std::string>();
            const Reflect::ClassInfo* info = Reflect::Registry::Find(type);
            // Refuses an unregistered name, a class without addTo, and transforms, because the
            // object already has the one chosen by "rect".
            if (!info || !info->addTo || info->IsSubclassOf("Host.Transform")) {
                Error(path,
                      (info ? "not a component type '" : "unknown component type '") + Log::Clip(type) + "'");
                continue;
            }
            WarnUnknownKeys(entry, {"type", "enabled", "fields"}, path + "#" + type);
            Component* component = info->addTo(object);
            // Set now, while the object has no scene, so the state is in place before Attach wakes
            // it.
            component->setEnabled(Flag(entry, "enabled", true, path + "#" + type));
            // Nothing is deferred here, so the component keeps the values it was constructed with.
            if (!entry.contains("fields")) continue;
            if (entry["fields"].is_object())
                Defer(component, &entry["fields"], path);
            else
                Error(path + "#" + type, "'fields' must be an object of field values");
        }
    }

    // The class comes from the target itself, not from a type text, so transforms, which have none
    // in the file, can go the same way.
    void Defer(Component* target, const json* fields, const std::string& path) {
        const Reflect::ClassInfo* info = Reflect::Registry::Of(target);
        if (!info) {
            Error(path, "class '" + target->ClassName() + "' is not registered; its fields are skipped");
            return;
        }
        m_pending.push_back({target, info, fields, path});
    }

    // Fields are set once every object of the file exists, so references may point anywhere in it.
    void LoadFields() {
        // Given to each field's load for looking up references. It captures `this`, so it must not
        // be kept beyond this run.
        Reflect::Resolver resolve = [this](const std::string& path, const std::string& type) {
            return Resolve(path, type);
        };
        // Runs in the order Build deferred them: an object's transform, its components, then its
        // children, with scene objects ahead of templates.
        for (auto& p : m_pending) {
            for (auto& [key, value] : p.fields->items()) {
                const Reflect::FieldInfo* f = p.info->FindField(key);
                // FieldsOf tests the same `stored` flag when writing, so both directions agree on
                // which fields belong in a file.
                if (!f || !f->stored || !f->load) {
                    Warning(p.path, p.info->fullName + " has no stored field '" + Log::Clip(key) + "'");
                    continue;
                }
                void* target = As(f, p.target);
                if (!target) continue;
                // A load that fails may have changed part of the field already, so the old value
                // is kept for putting back.
                Reflect::Value before = f->get ? f->get(target) : Reflect::Value();
                std::string error;
                if (f->load(target, value, resolve, error)) continue;
                // monostate means no old value could be read, so there is nothing to restore.
                if (f->set && !std::holds_alternative<std::monostate>(before)) f->set(target, before);
                Error(p.path, "field '" + Log::Clip(key) + "' of " + p.info->fullName + ": " +
                                  CleanMessage(error.empty() ? "value of the wrong type" : error));
            }
        }
    }

    // Searches this file's own trees first, then, where allowed, the live ones. "@Window/Title"
    // looks for "Title" under the root "Window" in m_templates; "Canvas/Panel" goes through
    // m_roots. The first root with the name decides.
    Object* Resolve(const std::string& path, const std::string& type) {
        bool templ = !path.empty() && path.front() == '@';
        auto [first, rest] = SplitFirst(templ ? std::string_view(path).substr(1) : std::string_view(path));
        SceneObject* object = nullptr;
        for (SceneObject* root : templ ? m_templates : m_roots)
            if (root->name() == first) {
                object = FindUnder(root, rest);
                break;
            }
        if (!object) {
            // Templates already stored, and in additive loads the objects already in the scene.
            if (!templ && m_mode != Mode::Additive) return nullptr;
            // Until Attach, the file's scene roots sit in the template store too. Without the skip
            // list "@Panel" could match a scene root called Panel.
            std::vector<SceneObject*> skip = m_roots;
            skip.insert(skip.end(), m_templates.begin(), m_templates.end());
            return FindLive(path, type, skip);
        }
        if (type.empty()) return object;
        return ComponentOfType(object, type);
    }

    void Attach(const json& doc) {
        ReplaceOlderTemplates();
        // Additive mode skips this: the active scene keeps its objects, and the name in the file
        // is not used.
        if (m_mode == Mode::Single) {
            std::string name = doc.contains("name") && doc["name"].is_string()
                                   ? doc["name"].get<std::string>()
                                   : std::string("Scene");
            Scene::Clear(name);
        }
        // Every root joins the scene before the first Awake, so Awake can find any of them.
        std::vector<std::pair<Ref<SceneObject>, bool>> roots;
        // The wanted state is noted and the root switched off, so that joining the scene wakes
        // nothing. Without a scene, SetActive changes the flag and makes no lifecycle call.
        for (SceneObject* root : m_roots) {
            roots.emplace_back(root, root->activeSelf());
            root->SetActive(false);
            root->transform()->SetParent(nullptr, false);
        }
        // Awake of one root may destroy a later one; its Ref then tests false and it is passed
        // over. A root the file marks inactive stays off.
        for (auto& [root, active] : roots)
            if (root && active) root->SetActive(true);
    }

    // A template of the same name loaded earlier gives way to the new one.
    void ReplaceOlderTemplates() {
        // Collected first and destroyed afterwards, because DestroyImmediate erases from the very
        // list being walked.
        std::vector<Ref<SceneObject>> older;
        for (auto& t : Templates::All()) {
            SceneObject* o = t.get();
            // The trees just built are in the same store and must survive, so two templates of one
            // name within this file are both kept.
            if (std::find(m_roots.begin(), m_roots.end(), o) != m_roots.end() ||
                std::find(m_templates.begin(), m_templates.end(), o) != m_templates.end())
                continue;
            for (SceneObject* fresh : m_templates)
                if (fresh->name() == o->name()) {
                    older.emplace_back(o);
                    break;
                }
        }
        for (auto& o : older)
            if (o) DestroyImmediate(o.get());
    }

    std::string m_file;
    Mode m_mode;
    Result m_result;
    // Not owning: the template store holds these trees, and the ones in m_roots pass to the scene
    // in Attach.
    std::vector<SceneObject*> m_roots, m_templates;
    std::vector<PendingFields> m_pending;
};

// ---- 3. the writer -------------------------------------------------------------------------------------

std::string PathText(const SceneObject* object) {
    // The topmost object decides on the "@": one without a scene marks a template tree. Title
    // under the template Window gives "@Window/Title".
    const SceneObject* root = object;
    while (root->parent())
        root = root->parent();
    return (root->scene() ? "" : "@") + object->Path();
}

// Handed to each field's save to turn a reference into text. A component gets "#" and its
// registered full name, or ClassName() when its class is not registered.
json NameOf(const Object* o) {
    std::string text, type;
    if (auto* object = dynamic_cast<const SceneObject*>(o)) {
        text = PathText(object);
    } else if (auto* c = dynamic_cast<const Component*>(o)) {
        const Reflect::ClassInfo* info = Reflect::Registry::Of(c);
        type = info ? info->fullName : c->ClassName();
        text = PathText(c->sceneObject());
    } else {
        Log::Warning("SceneFile: a reference to '" + Log::Clip(o->name()) +
                     "', neither an object nor a component, is " + "written as none");
        return nullptr;
    }
    std::string_view path = text;
    // Looks the text up again among the live objects. With two components of one class on an
    // object, the second one's text leads to the first, so a warning is logged; the text is
    // written all the same.
    if (FindLive(path, type) != o)
        Log::Warning("SceneFile: the reference '" + Log::Clip(text + (type.empty() ? "" : "#" + type), 300) +
                     "' will not find the same object again (another one has the same path or type)");
    return type.empty() ? text : text + "#" + type;
}

// A null the writer produced for a value a file cannot hold (directly or as a list element); nulls of
// references and shared objects mean "none" and are written.
bool Unwritable(const Reflect::FieldInfo* f, const json& value) {
    // Judged by the field's type text, so a list of references counts too and keeps its null
    // elements.
    bool nullable = f->type.find("Host::Ref<") != std::string::npos ||
                    f->type.find("std::shared_ptr<") != std::string::npos;
    if (nullable) return false;
    if (value.is_null()) return true;
    // Nested lists are searched as well: [[1, null]] makes the whole field unwritable, not just
    // the one element.
    if (value.is_array())
        for (auto& e : value)
            if (e.is_null() || (e.is_array() && Unwritable(f, e))) return true;
    return false;
}

// A field left out here keeps its constructed value on loading, because LoadFields visits just the
// keys it finds. With nothing to save the result is {}.
json FieldsOf(Component* c, const Reflect::ClassInfo* info) {
    json out = json::object();
    for (const Reflect::FieldInfo* f : info->AllFields()) {
        if (!f->stored || !f->save) continue;
        void* obj = As(f, c);
        if (!obj) continue;
        json value = f->save(obj, NameOf);
        if (!Unwritable(f, value)) out[f->name] = std::move(value);
    }
    return out;
}

// Writes the keys that Build reads, calling itself for the children. Values equal to the defaults
// are written too.
json ObjectJson(const SceneObject* o) {
    json j;
    j["name"] = o->name();
    j["active"] = o->activeSelf();
    j["layer"] = o->layer();
    j["tag"] = o->tag;
    j["rect"] = IsRect(o->transform());
    const Reflect::ClassInfo* transformInfo = Reflect::Registry::Of(o->transform());
    // Stays an object even for an unregistered class, since Build refuses other kinds of value
    // here.
    j["transform"] = transformInfo ? FieldsOf(o->transform(), transformInfo) : json::object();
    json components = json::array();
    for (auto& owned : o->components()) {
        Component* c = owned.get();
        // The transform is also in the component list, but it has its own key, and BuildComponents
        // would refuse it.
        if (c == o->transform()) continue;
        const Reflect::ClassInfo* info = Reflect::Registry::Of(std::type_index(typeid(*c)));
        // Without addTo the loader could not create the component again, so it is left out here
        // and reported.
        if (!info || !info->addTo) {
            Log::Error("SceneFile: component class '" + c->ClassName() + "' on '" +
                       Log::Clip(PathText(o), 300) + "' is not registered; it is not written");
            continue;
        }
        components.push_back(
            {{"type", info->fullName}, {"enabled", c->enabled()}, {"fields", FieldsOf(c, info)}});
    }
    j["components"] = std::move(components);
    json children = json::array();
    // A DontSave child takes its whole subtree with it, as nothing below it is visited.
    for (auto& child : o->children())
        if (!HasFlag(child->hideFlags, HideFlags::DontSave)) children.push_back(ObjectJson(child.get()));
    j["children"] = std::move(children);
    return j;
}

} // namespace

Result LoadText(std::string_view text, std::string_view fileName, Mode mode) {
    return Loader(fileName, mode).Run(text);
}

Result Load(const std::string& path, Mode mode) {
    // Binary mode leaves line ends as they are in the file, so the byte counts of syntax errors
    // fit its real contents.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("SceneFile: cannot read '" + path + "'");
        // Not parsed, 1 error, 0 warnings: an unreadable file counts as one error.
        return Result{false, 1, 0};
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, mode);
}

Event<> OnBeforeSave;

json ToJson() {
    // Handlers run before anything is read, so objects they change, add or remove are written in
    // their new state.
    OnBeforeSave();
    json doc;
    doc["name"] = Scene::Active().name();
    json objects = json::array();
    for (auto& root : Scene::Active().roots())
        if (!HasFlag(root->hideFlags, HideFlags::DontSave)) objects.push_back(ObjectJson(root.get()));
    json templates = json::array();
    for (auto& t : Templates::All())
        if (!HasFlag(t->hideFlags, HideFlags::DontSave)) templates.push_back(ObjectJson(t.get()));
    doc["objects"] = std::move(objects);
    doc["templates"] = std::move(templates);
    return doc;
}

std::string SaveText() {
    // Indents by 2 and keeps non-ASCII text as it is. With `replace`, bytes that are not valid
    // UTF-8 become U+FFFD, where the default handler would throw.
    return ToJson().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool Save(const std::string& path) {
    // The text is finished before the file is opened, because opening with trunc empties the old
    // contents at once.
    std::string text = SaveText();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails only at that
    // point.
    out.close();
    if (!out) {
        Log::Error("SceneFile: cannot write '" + path + "'");
        return false;
    }
    return true;
}

} // namespace Host::SceneFile
