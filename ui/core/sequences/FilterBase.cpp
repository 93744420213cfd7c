/*
 * Binds a stored class member to a live object and fires it with stored arguments. On loading,
 * OnAfterDeserialize has to decode the member before OnEnable can resolve targetComponent from it.
 * At event time a filter checks its conditions and calls Act, which uses the component resolved
 * earlier and does not search again. A later change of target or member therefore needs another
 * OnEnable.
 */
#include "ui/core/sequences/FilterBase.h"

#include "framework/log/LogManager.h"
#include "host/Component.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/TypeName.h"
#include "ui/core/UIInteractable.h"
#include "ui/core/sequences/StoredValues.h"

namespace Halcyra::Sequences {

namespace {

// The first component of `object` whose registered class is `className` or derives from it.
Host::Component* ComponentOfClass(const Host::SceneObject& object, const std::string& className) {
    // When several components qualify, the first in the object's order wins; those without a
    // registered class are skipped.
    for (const auto& c : object.components()) {
        const Host::Reflect::ClassInfo* info = Host::Reflect::Registry::Of(c.get());
        if (info && info->IsSubclassOf(className)) return c.get();
    }
    return nullptr;
}

std::string TypesOf(const std::vector<Value>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + StoredValues::TypeOf(values[i]);
    return text;
}

} // namespace

FilterBase::FilterBase() = default;
FilterBase::~FilterBase() = default;

std::string FilterBase::FullClassName() const {
    // typeid(*this) yields the runtime class, so a ClutchFilter reports its own name and not
    // FilterBase's. The dotted type name serves classes that are not registered.
    if (const auto* info = Host::Reflect::Registry::Of(std::type_index(typeid(*this)))) return info->fullName;
    return Host::DottedTypeName(typeid(*this));
}

// ---- target -----------------------------------------------------------------------------------------------

void FilterBase::OnEnable() {
    ResolveTarget();
}

void FilterBase::ResolveTarget() {
    // Cleared first, so that a failed search cannot leave Act firing on the previous component.
    targetComponent = nullptr;
    // An empty filter is legal and returns without logging an error.
    if (!target || !member) return;
    Host::Object* found = nullptr;
    if (member->TakenFromSceneObject()) {
        found = dynamic_cast<Host::SceneObject*>(target.get());
    } else {
        auto* object = dynamic_cast<Host::SceneObject*>(target.get());
        // When the target is itself a component, its scene object is searched, so the component
        // found may be a different one.
        if (auto* c = dynamic_cast<Host::Component*>(target.get())) object = c->sceneObject();
        if (object) found = ComponentOfClass(*object, member->reflectedClass().fullName);
    }
    targetComponent = found;
    if (!found) HLOG_ERROR("Filter (ID: {0}) unable to find target component!", GetInstanceID());
}

// ---- authoring --------------------------------------------------------------------------------------------

std::vector<Value>& FilterBase::GetArguments(int expectedLength) {
    // A negative length counts as 0. On a mismatch the old values are discarded, not resized: two
    // stored values and a request for three give three empty ones.
    size_t length = expectedLength > 0 ? static_cast<size_t>(expectedLength) : 0;
    if (!arguments || arguments->size() != length) arguments = std::vector<Value>(length);
    return *arguments;
}

void FilterBase::SetArguments(std::vector<Value> values) {
    // Bookmarks run parallel to the arguments: {5, object, 7} gives {null, object, null}. They are
    // filled before the move below empties `values`.
    bookmarks.assign(values.size(), nullptr);
    for (size_t i = 0; i < values.size(); ++i)
        if (const auto* object = std::get_if<Host::Ref<Host::Object>>(&values[i])) bookmarks[i] = *object;
    arguments = std::move(values);
}

void FilterBase::ClearMember() {
    member.reset();
    arguments.reset();
    // OnBeforeSerialize writes no bytes for a missing member, so old bytes left here would bring
    // the member back on the next load.
    memberBytes.clear();
    argumentsBytes.clear();
}

// ---- save and load ----------------------------------------------------------------------------------------

void FilterBase::OnBeforeSerialize() {
    if (member) memberBytes = member->ToBytes();
    if (arguments) argumentsBytes = StoredValues::Write(*arguments); // host objects are written as none
}

void FilterBase::OnAfterDeserialize() {
    std::string error;
    bool failed = false;
    if (!memberBytes.empty()) {
        std::optional<MemberDescriptor> read;
        failed =
            MemberDescriptor::FromBytes(memberBytes, read, error) == MemberDescriptor::ReadResult::Failed;
        member = std::move(read);
    }
    if (!failed && !argumentsBytes.empty()) {
        arguments = StoredValues::Read(argumentsBytes, error);
        failed = !arguments;
    }
    // Host objects were written as none, so each empty argument takes the bookmark at its index.
    // The indexes only correspond when both lists have the same length.
    if (!failed && arguments && arguments->size() == bookmarks.size() && !bookmarks.empty()) {
        for (size_t i = 0; i < bookmarks.size(); ++i)
            if (std::holds_alternative<std::monostate>((*arguments)[i]) && bookmarks[i])
                (*arguments)[i] = bookmarks[i];
    }
    if (failed) {
        Host::Log::Warning("Could not find serialized method/field in " + FullClassName() +
                           ". The filter may have been deleted or its target member changed signature.");
        // With the member gone, the OnEnable that follows returns early and logs no second error.
        ClearMember();
    }
}

// ---- invoking ---------------------------------------------------------------------------------------------

void FilterBase::Invoke(UI::UIInteractable* interactable) {
    if (!targetComponent || !FunctionalMatches(interactable)) return;
    Act();
}

bool FilterBase::FunctionalMatches(const UI::UIInteractable* interactable) const {
    // A filter with `functional` false runs only while its control is not functional. A null
    // control matches neither setting.
    return interactable && interactable->functionalInHierarchy() == functional;
}

// Converts the target to a pointer to the class that declares the member, which may be a base of
// the component's class. Act checks that `member` is set before calling this.
void* FilterBase::MemberObject() const {
    const Host::Reflect::ClassInfo* owner =
        member->isField() ? member->field()->owner : member->method()->owner;
    Host::Object* object = targetComponent.get();
    return object && owner && owner->cast ? owner->cast(object) : nullptr;
}

void FilterBase::Act() {
    if (!member || !targetComponent) return;
    void* object = MemberObject();
    if (!object) return;
    // Gives the reference below something to bind to when no arguments were ever stored.
    const std::vector<Value> none;
    const std::vector<Value>& values = arguments ? *arguments : none;
    if (member->isField()) {
        if (values.empty()) {
            HLOG_ERROR("Filter (ID: {0}) has no stored value to set {1}", GetInstanceID(),
                       member->ToString());
        } else if (!member->field()->set(object, values[0])) {
            HLOG_ERROR("Filter (ID: {0}) cannot set {1} to a stored {2}", GetInstanceID(), member->ToString(),
                       StoredValues::TypeOf(values[0]));
        }
        return;
    }
    const size_t count = member->method()->parameters.size();
    // Too few values is an error, but surplus ones are ignored: three stored values for a
    // two-parameter method pass the first two.
    if (values.size() < count) {
        HLOG_ERROR("Filter (ID: {0}) has {1} stored arguments for {2}", GetInstanceID(),
                   static_cast<int>(values.size()), member->ToString());
        return;
    }
    // The call gets its own copy, so the list stays valid even if the invoked method replaces this
    // filter's arguments.
    std::vector<Value> call(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
    if (!member->method()->invoke(object, call))
        HLOG_ERROR("Filter (ID: {0}) cannot call {1} with stored arguments ({2})", GetInstanceID(),
                   member->ToString(), TypesOf(call));
}

} // namespace Halcyra::Sequences

// ---- registration -----------------------------------------------------------------------------------------

namespace Halcyra::Sequences {
// FilterBase befriends this struct so that registration can reach its private fields.
struct FilterBaseFields {
    static void Describe(Host::Reflect::ClassBuilder<FilterBase>& c) {
        c.Field("target", &FilterBase::target);
        c.Field("functional", &FilterBase::functional);
        // These names are also the keys in scene files, and StoredFilters::Save looks for
        // "bookmarks" by name, so renaming one breaks stored data.
        c.Field("bookmarks", &FilterBase::bookmarks, Host::Reflect::Private);
        c.Field("memberBytes", &FilterBase::memberBytes, Host::Reflect::Private);
        c.Field("argumentsBytes", &FilterBase::argumentsBytes, Host::Reflect::Private);
    }
};
} // namespace Halcyra::Sequences

HOST_REFLECT(Halcyra::Sequences::FilterBase, "Halcyra.Sequences.FilterBase", Host::Object) {
    Halcyra::Sequences::FilterBaseFields::Describe(c);
}
