#pragma once
// A view on part of an array: the array, an offset and a count. Index i of the view is index
// offset + i of the array; valid indices are 0 to count - 1. The view does not own the elements: the
// array must outlive it and keep its storage (no reallocation) while the view is used.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Halcyra {

template <class T> class SubArray {
public:
    // The range [offset, offset + count) must lie inside `array`, else std::out_of_range.
    SubArray(std::span<T> array, int offset, int count) {
        if (offset < 0 || count < 0 ||
            static_cast<size_t>(offset) + static_cast<size_t>(count) > array.size())
            throw std::out_of_range("SubArray: offset " + std::to_string(offset) + " and count " +
                                    std::to_string(count) + " lie outside an array of " +
                                    std::to_string(array.size()));
        m_view = array.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
        m_offset = offset;
    }
    SubArray(std::vector<T>& array, int offset, int count) : SubArray(std::span<T>(array), offset, count) {}

    int Count() const { return static_cast<int>(m_view.size()); }
    int Offset() const { return m_offset; }
    bool IsReadOnly() const { return false; }

    // Element `index` of the view; std::out_of_range outside 0 to Count() - 1.
    T& operator[](int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("SubArray: index " + std::to_string(index) + " outside 0.." +
                                    std::to_string(Count() - 1));
        return m_view[static_cast<size_t>(index)];
    }

    // A new array with the viewed elements.
    std::vector<T> ToArray() const { return std::vector<T>(m_view.begin(), m_view.end()); }

    // The viewed elements in order.
    auto begin() const { return m_view.begin(); }
    auto end() const { return m_view.end(); }

    // Walks the viewed elements once: MoveNext() before each Current(); Reset() is not supported
    // (throws std::logic_error): take a new enumerator instead.
    class Enumerator {
    public:
        explicit Enumerator(std::span<T> view) : m_view(view) {}
        bool MoveNext() { return ++m_index < static_cast<long>(m_view.size()); }
        T& Current() const {
            if (m_index < 0 || m_index >= static_cast<long>(m_view.size()))
                throw std::out_of_range("SubArray enumerator: no current element");
            return m_view[static_cast<size_t>(m_index)];
        }
        [[noreturn]] void Reset() { throw std::logic_error("SubArray enumerator: Reset is not supported"); }

    private:
        std::span<T> m_view;
        long m_index = -1;
    };
    Enumerator GetEnumerator() const { return Enumerator(m_view); }

private:
    std::span<T> m_view;
    int m_offset = 0;
};

} // namespace Halcyra
