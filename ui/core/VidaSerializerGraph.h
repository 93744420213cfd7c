#pragma once
// The stored form of the serializer's collections: each of its eight byte arrays is one object graph
// in the toolkit's byte form (sequences/ObjectBytes.h: 'H' 'B', version 1, tagged little-endian
// values), the same encoder and the same value surrogates ("Host.Color" with r, g, b, a; "Host.Vector3"
// with x, y, z; ...) that stored filter arguments use.
//
// Every root is an object of class "Halcyra.UI.VidaSerializer.<Collection>" with
//   "version": int32 1, and "entries": an array of
//     TextStyles, ImageStyles     the style objects, in registry order (the name is the key)
//     ListViews                   {"list": int32, "views": [{"class": {"name": <view class>}, "count":
//     int32}]} ListItems                   {"list": int32, "items": [<item>...]} AbstractItems {"dropdown":
//     int32, "item": <ValueItem of string>} PreselectedItems            {"list": int32, "ids": [int32...]}
//     TextStyleLinks, ImageStyleLinks
//                                 {"item": int32, "links": [{"class": <declaring class>, "field": <name>,
//                                                            "style": <style name>}]}
// (entry objects have the class "<Collection>.Entry"; the class surrogate's class is "System.Type").
// An object is written as its class's dotted full name with all its stored fields by name. A style
// or item object met again in the same graph is written once: its first occurrence carries "$id"
// (int32), later ones are objects of class "$ref" holding only that "$id".
//
// Reading trusts nothing: a class is made only when the reflection registry knows its exact full
// name and it derives from what the place declares (ItemBase, TextStyle, ImageStyle, ViewBase);
// unknown fields, wrong kinds, a "$ref" to an object not read before (references never form a
// cycle), a wrong root or version are errors. The byte form bounds nesting and counts. On any error
// the whole collection is refused with a message saying why.

#include "ui/core/VidaSerializer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Halcyra::UI::SerializerGraph {

inline constexpr std::int32_t Version = 1;

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
using TextLinks = std::map<int32_t, std::vector<VidaSerializer::StyleLink>>;

// Writing throws std::runtime_error for an object whose class is not registered.
Bytes WriteTextStyles(const StyleMap<TextStyle>& styles);
Bytes WriteImageStyles(const StyleMap<ImageStyle>& styles);
Bytes WriteListViews(const decltype(VidaSerializer::listViews)& views);
Bytes WriteListItems(const decltype(VidaSerializer::listItems)& items);
Bytes WriteAbstractItems(const decltype(VidaSerializer::abstractItems)& items);
Bytes WritePreselectedItems(const decltype(VidaSerializer::preselectedItems)& selection);
Bytes WriteTextLinks(const TextLinks& links);
Bytes WriteImageLinks(const TextLinks& links);

// Each nullopt with `error` set when the bytes are not that collection.
std::optional<StyleMap<TextStyle>> ReadTextStyles(ByteSpan bytes, std::string& error);
std::optional<StyleMap<ImageStyle>> ReadImageStyles(ByteSpan bytes, std::string& error);
std::optional<decltype(VidaSerializer::listViews)> ReadListViews(ByteSpan bytes, std::string& error);
std::optional<decltype(VidaSerializer::listItems)> ReadListItems(ByteSpan bytes, std::string& error);
std::optional<decltype(VidaSerializer::abstractItems)> ReadAbstractItems(ByteSpan bytes, std::string& error);
std::optional<decltype(VidaSerializer::preselectedItems)> ReadPreselectedItems(ByteSpan bytes,
                                                                               std::string& error);
std::optional<TextLinks> ReadTextLinks(ByteSpan bytes, std::string& error);
std::optional<TextLinks> ReadImageLinks(ByteSpan bytes, std::string& error);

} // namespace Halcyra::UI::SerializerGraph
