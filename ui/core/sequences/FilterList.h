#pragma once
// The list of filters every sequence kind keeps, and how the host stores one: scene files, clones and
// field copies go through the reflection registry as for any other stored field.
//
// In a scene file a sequence is {"filters": [<filter>...]}, each filter an object of its class's
// stored fields: {"target": "Canvas/Panel", "functional": true, "bookmarks": [], "memberBytes": [...],
// "argumentsBytes": [...], "layerEvent": 1}; a null entry is an empty slot. Loading a filter restores
// those fields, then runs OnAfterDeserialize and OnEnable. A clone (Instantiate) gets copies of the
// filters whose references into the cloned tree (target, object arguments, target component) are
// re-pointed to the clone.

#include "host/Reflect.h"
#include "ui/core/UIInteractable.h"
#include "ui/core/sequences/FilterBase.h"

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Halcyra::Sequences {

// Filter storage through the registry's description of the filter's class.
struct StoredFilters {
    // The stored fields of `filter` (run OnBeforeSerialize first).
    static nlohmann::json Save(const FilterBase& filter, const Host::Reflect::Namer& name);
    // Restores the stored fields; false with `error` naming the first bad field (the others still load).
    static bool Load(FilterBase& filter, const nlohmann::json& fields, const Host::Reflect::Resolver& resolve,
                     std::string& error);
    // Copies every field of `from`, stored or resolved, into `to` (a new filter of the same class).
    static void Copy(FilterBase& to, const FilterBase& from);
    // Re-points the filter's references found in `map` (original object to clone).
    static void Remap(FilterBase& filter, const Host::Reflect::ObjectMap& map);
};

struct SequenceBase {};

// An ordered list of filters of one kind; empty on construction.
template <class F> class FilterList : public SequenceBase {
public:
    using FilterType = F;
    std::vector<std::shared_ptr<F>> filters;

protected:
    // Offers an event to every filter in list order. The list is walked as it was when the event came,
    // so a filter that edits the list does not disturb this pass; the pass stops if the control raising
    // the event is destroyed by one of the filters.
    template <class... A> void Run(UI::UIInteractable* interactable, A... args) const {
        const std::vector<std::shared_ptr<F>> snapshot = filters;
        const Host::Ref<UI::UIInteractable> alive(interactable);
        for (const auto& filter : snapshot) {
            if (!alive) return;
            if (filter) filter->Invoke(interactable, args...);
        }
    }
};

template <class S>
concept SequenceType = std::derived_from<S, SequenceBase> && requires {
    typename S::FilterType;
};

} // namespace Halcyra::Sequences

namespace Host::Reflect {

// A sequence as a stored field: its filters are values of the control that holds it.
template <class S>
requires Halcyra::Sequences::SequenceType<S>
struct FieldTraits<S> {
    using F = typename S::FilterType;
    using Stored = Halcyra::Sequences::StoredFilters;

    static constexpr Kind kind() { return Kind::Other; }

    static void Copy(S& dst, const S& src) {
        dst.filters.clear();
        for (const auto& filter : src.filters) {
            std::shared_ptr<F> copy;
            if (filter) {
                copy = std::make_shared<F>();
                Stored::Copy(*copy, *filter);
            }
            dst.filters.push_back(std::move(copy));
        }
    }

    static void Remap(S& value, const ObjectMap& map) {
        for (const auto& filter : value.filters)
            if (filter) Stored::Remap(*filter, map);
    }

    static bool Load(S& value, const nlohmann::json& j, const Resolver& resolve, std::string& error) {
        if (!j.is_object()) {
            error = "a sequence is an object with a 'filters' array";
            return false;
        }
        for (auto& [key, unused] : j.items())
            if (key != "filters") {
                error = "unknown key '" + key + "' in a sequence";
                return false;
            }
        static const nlohmann::json none = nlohmann::json::array();
        const nlohmann::json& list = j.contains("filters") ? j["filters"] : none; // {} is an empty sequence
        if (!list.is_array()) {
            error = "'filters' of a sequence must be an array";
            return false;
        }
        value.filters.clear();
        bool ok = true;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].is_null()) {
                value.filters.push_back(nullptr);
                continue;
            }
            auto filter = std::make_shared<F>();
            std::string why;
            if (!Stored::Load(*filter, list[i], resolve, why)) {
                if (ok) error = "filters[" + std::to_string(i) + "]: " + why;
                ok = false;
            }
            filter->OnAfterDeserialize();
            filter->OnEnable();
            value.filters.push_back(std::move(filter));
        }
        return ok;
    }

    static nlohmann::json Save(const S& value, const Namer& name) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& filter : value.filters) {
            if (!filter) continue; // an empty slot does nothing; files keep only real filters
            filter->OnBeforeSerialize();
            list.push_back(Stored::Save(*filter, name));
        }
        return {{"filters", std::move(list)}};
    }

    static Value Get(const S&) { return std::monostate{}; }
    static std::optional<S> FromValue(const Value&) { return std::nullopt; }
};

} // namespace Host::Reflect
