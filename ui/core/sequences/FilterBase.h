#pragma once
// An authored filter: names a target scene object, a member of one of its components (or of the
// object itself), stored argument values, and whether it reacts while its control is functional or
// while it is not. A control's sequence offers each of its events to its filters in list order; a
// filter that accepts the event sets its field to the first argument or calls its method with the
// arguments.
//
// Filters are plain shared objects held by the controls' sequences. Their stored fields (`target`,
// `functional`, `bookmarks`, `memberBytes`, `argumentsBytes` and each kind's event fields) are what
// scene files and clones keep; `member` and `arguments` live in the two byte arrays between a save
// (OnBeforeSerialize) and a load (OnAfterDeserialize). Loading a sequence runs OnAfterDeserialize and
// then OnEnable, which resolves the target component. A filter built in code: set `target` and
// `member` (and SetArguments), then call OnEnable.

#include "host/Object.h"
#include "host/Reflect.h"
#include "ui/core/sequences/MemberDescriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Halcyra::UI {
class UIInteractable;
}

namespace Halcyra::Sequences {

using Value = Host::Reflect::Value;
using Bytes = std::vector<std::uint8_t>;

class FilterBase : public Host::Object {
public:
    FilterBase();
    ~FilterBase() override;

    // What to call or set; nothing for an empty filter.
    std::optional<MemberDescriptor> member;
    // The scene object chosen by the author (stored).
    Host::Ref<Host::Object> target;
    // The filter runs only when its control's functionalInHierarchy equals this (stored).
    bool functional = true;

    // ---- host hooks -----------------------------------------------------------------------------------
    // Resolves the target component from `target` and `member`; logs an error when a member is set but
    // its component is not on the target.
    virtual void OnEnable();
    // Writes `member` and `arguments` into their byte arrays (host objects stay in `bookmarks`).
    virtual void OnBeforeSerialize();
    // Reads `member` and `arguments` back; a member that no longer exists or changed signature logs a
    // warning and clears the member, so the filter never fires.
    virtual void OnAfterDeserialize();
    // The event-less invoke: acts when the target component exists and `functional` matches. The
    // concrete filters replace it with an empty body and act through their own Invoke overloads.
    virtual void Invoke(UI::UIInteractable* interactable);

    // ---- authoring ------------------------------------------------------------------------------------
    // The arguments when there are exactly `expectedLength` of them; otherwise a new list of that many
    // empty values replaces them.
    std::vector<Value>& GetArguments(int expectedLength);
    // Stores the arguments and rebuilds `bookmarks`: the argument at each index that is a host object.
    void SetArguments(std::vector<Value> arguments);
    // Forgets the member, the arguments and both byte arrays.
    void ClearMember();

    // ---- read access ----------------------------------------------------------------------------------
    // The object the member acts on, once resolved (a component, or the target scene object).
    Host::Object* GetTargetComponent() const { return targetComponent.get(); }
    const std::optional<std::vector<Value>>& GetStoredArguments() const { return arguments; }
    const std::vector<Host::Ref<Host::Object>>& GetBookmarks() const { return bookmarks; }
    const Bytes& GetMemberBytes() const { return memberBytes; }
    const Bytes& GetArgumentsBytes() const { return argumentsBytes; }
    // The registered full name of this filter's class ("Halcyra.Sequences.LayerFilter").
    std::string FullClassName() const;

protected:
    // `interactable` is alive and its functionalInHierarchy equals `functional`.
    bool FunctionalMatches(const UI::UIInteractable* interactable) const;
    // Sets the field on the target component to arguments[0], or calls the method with the arguments
    // (as many as it declares). Does nothing without a member or a live target component; logs an error
    // when the stored values do not fit the member.
    void Act();

    Host::Ref<Host::Object> targetComponent;
    std::optional<std::vector<Value>> arguments;

private:
    friend struct FilterBaseFields;
    friend struct StoredFilters;

    void ResolveTarget();
    void* MemberObject() const;

    std::vector<Host::Ref<Host::Object>> bookmarks;
    Bytes memberBytes;
    Bytes argumentsBytes;
};

} // namespace Halcyra::Sequences
