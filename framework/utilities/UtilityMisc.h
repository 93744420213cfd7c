#pragma once
// Small text and geometry helpers of the framework.

#include "host/Math.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Halcyra {

struct UtilityMisc {
    // Readable form of a code identifier: "maxSpeed" → "Max Speed", "UIElement" → "UI Element".
    // Upper-cases a lower-case first letter, then puts a space between a non-lower-case character and
    // a following non-lower-case + lower-case pair, and between a lower-case letter and a following
    // non-lower-case character. Lower case means the Unicode category Ll, so "überGröße" → "Über Größe".
    // UTF-8 in and out; invalid sequences come back as U+FFFD.
    static std::string FormatIdentifier(std::string_view identifier);

    // Keyword name of a primitive type: signed char "sbyte", unsigned char "byte", short "short",
    // unsigned short "ushort", int "int", unsigned "uint", 64-bit integers "long"/"ulong", float
    // "float", double "double", char and char16_t "char", std::string "string", bool "bool",
    // Host::Object "object". Any other type: its own name without its namespaces ("Transform").
    static std::string GetShortTypeName(const std::type_info& type);
    template <class T> static std::string GetShortTypeName() { return GetShortTypeName(typeid(T)); }

    // Nearest multiple of `interval`; exactly half-way goes up (2.5 → 3, -2.5 → -2).
    static float SnapToInterval(float value, float interval);

    // Signed angle in radians from `a` to `b`: negative when `b` lies counter-clockwise of `a`
    // ((1, 0) to (0, 1) is -π/2). 0 when either vector is zero.
    static float Angle(const Host::Vector2& a, const Host::Vector2& b);

    // First index ≥ `start` at which `sublist` occurs in `list` (element ==), or -1. An empty
    // `sublist` is found at `start` when `start` ≤ the list's size. A negative `start` throws
    // std::out_of_range.
    template <class T>
    static int SubListIndex(std::span<const T> list, int start, std::span<const T> sublist);
    template <class T>
    static int SubListIndex(const std::vector<T>& list, int start, const std::vector<T>& sublist) {
        return SubListIndex(std::span<const T>(list), start, std::span<const T>(sublist));
    }

    // New array of `count` elements copied from `data` at `offset`; std::out_of_range when that range
    // is not inside `data`.
    template <class T> static std::vector<T> GetSubArray(std::span<const T> data, int offset, int count);
    template <class T> static std::vector<T> GetSubArray(const std::vector<T>& data, int offset, int count) {
        return GetSubArray(std::span<const T>(data), offset, count);
    }

    // Barycentric test of `p` against the triangle a, b, c. Points on the edges through `a` count as
    // inside, points on the edge from `b` to `c` do not; a degenerate triangle contains nothing.
    static bool TriangleContainsPoint(const Host::Vector2& a, const Host::Vector2& b, const Host::Vector2& c,
                                      const Host::Vector2& p);
    // The same on the x and z coordinates of ground points.
    static bool TriangleContainsPoint(const Host::Vector3& a, const Host::Vector3& b, const Host::Vector3& c,
                                      const Host::Vector3& p);

    // Appends to `points` the points of a grid of `units` spacing on the x-z plane (at the height of
    // `a`) that lie inside the ground triangle a, b, c, row by row in x, then z. The grid starts at the
    // triangle's lowest x and z, each rounded towards zero to a multiple of `units`. A `units` that is
    // not a positive finite number appends nothing.
    static void GetGridPointsWithinTriangle(std::vector<Host::Vector3>& points, const Host::Vector3& a,
                                            const Host::Vector3& b, const Host::Vector3& c, float units);
};

template <class T>
int UtilityMisc::SubListIndex(std::span<const T> list, int start, std::span<const T> sublist) {
    const long count = static_cast<long>(list.size());
    const long subCount = static_cast<long>(sublist.size());
    if (start < 0) throw std::out_of_range("SubListIndex: start is negative");
    for (long s = start; s < count - subCount + 1; ++s) {
        bool match = true;
        for (long i = 0; i < subCount && match; ++i)
            match = list[static_cast<size_t>(s + i)] == sublist[static_cast<size_t>(i)];
        if (match) return static_cast<int>(s);
    }
    return -1;
}

template <class T> std::vector<T> UtilityMisc::GetSubArray(std::span<const T> data, int offset, int count) {
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > data.size())
        throw std::out_of_range("GetSubArray: range lies outside the array");
    auto first = data.begin() + offset;
    return std::vector<T>(first, first + count);
}

} // namespace Halcyra
