#pragma once
// The text a list item shows for a value of any type: a string as it is, a number in its shortest
// form, a bool as "True" or "False", anything streamable as streamed; an empty pointer or optional
// shows "".

#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

namespace Halcyra::UI::List {

template <class T> std::string ValueText(const T& value);

namespace Detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSmart : std::false_type {};
template <class T> struct IsSmart<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsSmart<std::unique_ptr<T>> : std::true_type {};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};
} // namespace Detail

template <class T> std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (Detail::IsOptional<T>::value || Detail::IsSmart<T>::value || std::is_pointer_v<T>) {
        return value ? ValueText(*value) : std::string();
    } else if constexpr (Detail::Streamable<T>) {
        std::ostringstream out;
        if constexpr (std::is_floating_point_v<T>) out.precision(std::numeric_limits<T>::digits10 + 1);
        out << value;
        return out.str();
    } else {
        static_assert(Detail::Streamable<T>, "a list value needs a text form (operator<<)");
        return {};
    }
}

} // namespace Halcyra::UI::List
