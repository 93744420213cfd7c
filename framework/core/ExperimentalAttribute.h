#pragma once
// The marker of an experimental feature, with the warning shown to whoever uses it.
//
// A class carries it as a static member, e.g.
//     static inline const ExperimentalAttribute Experimental{"Flocking on the GPU is unfinished", true};
// and ExperimentalOf<T>() reads it back.

#include <string>

namespace Halcyra {

class ExperimentalAttribute {
public:
    static constexpr const char* DefaultMessage =
        "Note: This Feature is Experimental and may change, causing "
        "features to break periodically. Use with caution";

    ExperimentalAttribute() : Message(DefaultMessage) {}
    explicit ExperimentalAttribute(std::string message) : Message(std::move(message)) {}
    ExperimentalAttribute(std::string message, bool isError)
        : Message(std::move(message)), IsError(isError) {}

    std::string Message;
    // Whether using the feature should count as an error rather than a warning.
    bool IsError = false;
};

// The marker of T, or nullptr when T is not experimental.
template <class T> const ExperimentalAttribute* ExperimentalOf() {
    if constexpr (requires { T::Experimental; }) {
        const ExperimentalAttribute& marker = T::Experimental;
        return &marker;
    } else {
        return nullptr;
    }
}

} // namespace Halcyra
