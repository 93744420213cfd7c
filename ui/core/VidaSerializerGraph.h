#pragma once
// The stored form of the serializer's collections: each of its eight byte arrays is one object graph
// in the toolkit's byte form (sequences/ObjectBytes.h: 'H' 'B', version 1, tagged little-endian
// values), the same encoder and the same value surrogates ("Host.Color" with r, g, b, a; "Host.Vector3"
// with x, y, z; ...) that stored filter arguments use.
//
// Every root is an object of class "Halcyra.UI.VidaSerializer.<Collection>" with "version" (int32 2;
// 1 is still read) and "entries", an array of:
// clang-format off
//   TextStyles, ImageStyles           the style objects, in registry order (the name is the key)
//   ListViews                         {"list": int32, "views": [{"class": {"name": <view class>},
//                                                                "count": int32}]}
//   ListItems                         {"list": int32, "items": [<item>...]}
//   AbstractItems                     {"dropdown": int32, "item": <ValueItem of string>}
//   PreselectedItems                  {"list": int32, "ids": [int32...]}
//   TextStyleLinks, ImageStyleLinks   {"item": int32, "links": [{"class": <declaring class>,
//                                                                "field": <name>, "style": <name>}]}
// clang-format on
// (entry objects have the class "<Collection>.Entry"; the class surrogate's class is "System.Type").
// An object is written as its class's dotted full name with all its stored fields by name.
//
// Shared objects (styles and items): within one array an object is written once; its first
// occurrence carries "$id" (int32), later ones are objects of class "$ref" holding only that "$id".
// Across the arrays of one save (with a SharedObjects, version 2) an object keeps one "$id" and is
// written in full in every array that reaches it, so each array still reads on its own; loading the
// arrays with one SharedObjects gives a later array the object an earlier one made under that id.
//
// Reading trusts nothing: a class is made only when the reflection registry knows its exact full
// name and it derives from what the place declares (ItemBase, TextStyle, ImageStyle, ViewBase);
// unknown fields, wrong kinds, a "$ref" to an object not read before in the array (references never
// form a cycle), an id an earlier array gave to an object of another class, a wrong root or version
// are errors. The byte form bounds nesting and counts. On any error the whole collection is refused
// with a message saying why, and it shares nothing with later arrays.

#include "ui/core/VidaSerializer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Host::Reflect {
struct ClassInfo;
}

namespace Halcyra::UI::SerializerGraph {

inline constexpr std::int32_t Version = 2;

// The objects of one save or one load, by their save-wide "$id".
struct SharedObjects {
    struct Known {
        std::shared_ptr<void> object; // seen as `base`
        const Host::Reflect::ClassInfo* info;
        std::string base;
    };
    std::unordered_map<const void*, std::int32_t> written;
    std::unordered_map<std::int32_t, Known> read;
};

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
using TextLinks = std::map<int32_t, std::vector<VidaSerializer::StyleLink>>;

// With `shared`, the arrays of one save (or load) share their objects as described above; pass the
// same one to every call, in the order the serializer uses (text styles, image styles, list items,
// abstract items). Writing throws std::runtime_error for an object whose class is not registered.
Bytes WriteTextStyles(const StyleMap<TextStyle>& styles, SharedObjects* shared = nullptr);
Bytes WriteImageStyles(const StyleMap<ImageStyle>& styles, SharedObjects* shared = nullptr);
Bytes WriteListViews(const decltype(VidaSerializer::listViews)& views);
Bytes WriteListItems(const decltype(VidaSerializer::listItems)& items, SharedObjects* shared = nullptr);
Bytes WriteAbstractItems(const decltype(VidaSerializer::abstractItems)& items,
                         SharedObjects* shared = nullptr);
Bytes WritePreselectedItems(const decltype(VidaSerializer::preselectedItems)& selection);
Bytes WriteTextLinks(const TextLinks& links);
Bytes WriteImageLinks(const TextLinks& links);

// Each nullopt with `error` set when the bytes are not that collection.
std::optional<StyleMap<TextStyle>> ReadTextStyles(ByteSpan bytes, std::string& error,
                                                  SharedObjects* shared = nullptr);
std::optional<StyleMap<ImageStyle>> ReadImageStyles(ByteSpan bytes, std::string& error,
                                                    SharedObjects* shared = nullptr);
std::optional<decltype(VidaSerializer::listViews)> ReadListViews(ByteSpan bytes, std::string& error);
std::optional<decltype(VidaSerializer::listItems)> ReadListItems(ByteSpan bytes, std::string& error,
                                                                 SharedObjects* shared = nullptr);
std::optional<decltype(VidaSerializer::abstractItems)> ReadAbstractItems(ByteSpan bytes, std::string& error,
                                                                         SharedObjects* shared = nullptr);
std::optional<decltype(VidaSerializer::preselectedItems)> ReadPreselectedItems(ByteSpan bytes,
                                                                               std::string& error);
std::optional<TextLinks> ReadTextLinks(ByteSpan bytes, std::string& error);
std::optional<TextLinks> ReadImageLinks(ByteSpan bytes, std::string& error);

} // namespace Halcyra::UI::SerializerGraph
