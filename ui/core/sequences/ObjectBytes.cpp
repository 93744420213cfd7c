/*
 * Writes a tree of tagged nodes to bytes and rebuilds it under strict checks. Write puts down the
 * header and lets Writer visit the root, recursing through arrays and objects; Read checks the
 * header, then Reader walks the rest with a single cursor. A failing step returns false, which
 * unwinds the recursion up to Read, where the first recorded error is handed to the caller. Both
 * sides share Tag, so a new kind of value needs a tag, a writer overload and a reader case.
 */
#include "ui/core/sequences/ObjectBytes.h"

#include <bit>
#include <cstring>
#include <limits>

namespace Halcyra::Sequences::ObjectBytes {

namespace {

// The enumerators' positions are the tag bytes in stored data, so existing ones must keep their
// place and new ones belong at the end.
enum Tag : std::uint8_t { Null, Bool, Byte, Int32, Float32, Float64, String, ArrayTag, Object };

constexpr std::uint8_t Magic0 = 'H';
constexpr std::uint8_t Magic1 = 'B';

// ---- writing --------------------------------------------------------------------------------------------

class Writer {
public:
    std::vector<std::uint8_t> out;

    void U8(std::uint8_t v) { out.push_back(v); }
    void U32(std::uint32_t v) {
        // Shifting puts the lowest byte first whatever the machine's byte order: 0x0102 is written
        // as 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Text(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }

    void Value(const Node& node) {
        struct Visit {
            Writer& w;
            void operator()(std::monostate) { w.U8(Null); }
            void operator()(bool b) {
                w.U8(Bool);
                w.U8(b ? 1 : 0);
            }
            void operator()(std::uint8_t b) {
                w.U8(Byte);
                w.U8(b);
            }
            void operator()(std::int32_t i) {
                w.U8(Int32);
                w.U32(static_cast<std::uint32_t>(i));
            }
            void operator()(float f) {
                w.U8(Float32);
                // bit_cast keeps the exact bits, so fractions and negative zero survive; a numeric
                // cast to an integer would lose them.
                w.U32(std::bit_cast<std::uint32_t>(f));
            }
            void operator()(double d) {
                w.U8(Float64);
                w.U64(std::bit_cast<std::uint64_t>(d));
            }
            void operator()(const std::string& s) {
                w.U8(String);
                w.Text(s);
            }
            void operator()(const Array& a) {
                w.U8(ArrayTag);
                w.U32(static_cast<std::uint32_t>(a.size()));
                for (const Node& e : a)
                    w.Value(e);
            }
            void operator()(const ObjectNode& o) {
                w.U8(Object);
                w.Text(o.className);
                w.U32(static_cast<std::uint32_t>(o.fields.size()));
                for (const auto& [name, value] : o.fields) {
                    w.Text(name);
                    w.Value(value);
                }
            }
        };
        std::visit(Visit{*this}, node.value);
    }
};

// ---- reading --------------------------------------------------------------------------------------------

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::string error;

    bool AtEnd() const { return m_at == m_bytes.size(); }
    // Cannot wrap below zero, because each read checks its size against Left before it moves m_at.
    size_t Left() const { return m_bytes.size() - m_at; }

    bool U8(std::uint8_t& v) {
        if (Left() < 1) return Fail("the bytes end inside a value");
        v = m_bytes[m_at++];
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (Left() < 4) return Fail("the bytes end inside a value");
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(m_bytes[m_at++]) << (8 * i);
        return true;
    }
    bool U64(std::uint64_t& v) {
        if (Left() < 8) return Fail("the bytes end inside a value");
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(m_bytes[m_at++]) << (8 * i);
        return true;
    }
    bool Text(std::string& s) {
        std::uint32_t length = 0;
        if (!U32(length)) return false;
        // The length is compared with what is left and not added to m_at, so a huge value cannot
        // overflow a sum. The test has to precede the assign, which reads straight from the
        // buffer.
        if (length > Left()) return Fail("a text is longer than the bytes that are left");
        s.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return true;
    }
    // A count of items of at least `minItemSize` bytes each, checked against what is left.
    bool Count(std::uint32_t& n, size_t minItemSize) {
        if (!U32(n)) return false;
        // Dividing avoids an overflow of n * minItemSize. With 12 bytes left and items of at least
        // 5, the limit is 2, so a count of 3 is refused before the caller allocates for it.
        if (n > Left() / minItemSize) return Fail("a count is larger than the bytes that are left");
        return true;
    }

    bool Value(Node& node, int depth) {
        // The root has depth 0, so a value at depth 32 is still read and one at 33 is refused.
        // This bounds how far the recursion can use up the call stack.
        if (depth > MaxDepth) return Fail("values are nested too deeply");
        std::uint8_t tag = 0;
        if (!U8(tag)) return false;
        switch (tag) {
        case Null:
            node.value = std::monostate{};
            return true;
        case Bool: {
            std::uint8_t b = 0;
            if (!U8(b)) return false;
            if (b > 1) return Fail("a boolean is neither 0 nor 1");
            node.value = b == 1;
            return true;
        }
        case Byte: {
            std::uint8_t b = 0;
            if (!U8(b)) return false;
            node.value = b;
            return true;
        }
        case Int32: {
            std::uint32_t u = 0;
            if (!U32(u)) return false;
            node.value = static_cast<std::int32_t>(u);
            return true;
        }
        case Float32: {
            std::uint32_t u = 0;
            if (!U32(u)) return false;
            node.value = std::bit_cast<float>(u);
            return true;
        }
        case Float64: {
            std::uint64_t u = 0;
            if (!U64(u)) return false;
            node.value = std::bit_cast<double>(u);
            return true;
        }
        case String: {
            std::string s;
            if (!Text(s)) return false;
            node.value = std::move(s);
            return true;
        }
        case ArrayTag: {
            std::uint32_t n = 0;
            // The smallest element is a null, which is a lone tag byte, hence 1.
            if (!Count(n, 1)) return false;
            Array a(n);
            for (Node& e : a)
                if (!Value(e, depth + 1)) return false;
            node.value = std::move(a);
            return true;
        }
        case Object: {
            ObjectNode o;
            if (!Text(o.className)) return false;
            std::uint32_t n = 0;
            if (!Count(n, 5)) return false; // a field is at least a 4-byte name length and a tag
            o.fields.resize(n);
            for (auto& [name, value] : o.fields)
                if (!Text(name) || !Value(value, depth + 1)) return false;
            node.value = std::move(o);
            return true;
        }
        default:
            return Fail("unknown value tag " + std::to_string(tag));
        }
    }

private:
    bool Fail(std::string what) {
        // The first failure is the one kept, and m_at is where the cursor stood at that moment:
        // the start of a number that is cut off, or the byte after the length of an overlong text.
        if (error.empty()) error = std::move(what) + " (at byte " + std::to_string(m_at) + ")";
        return false;
    }

    std::span<const std::uint8_t> m_bytes;
    size_t m_at = 0;
};

} // namespace

const Node* ObjectNode::Find(std::string_view name) const {
    // If a field name is repeated, the first one wins.
    for (const auto& [fieldName, value] : fields)
        if (fieldName == name) return &value;
    return nullptr;
}

bool ObjectNode::operator==(const ObjectNode& other) const {
    // Field order counts: the same fields written in another order compare unequal.
    return className == other.className && fields == other.fields;
}

std::vector<std::uint8_t> Write(const Node& root) {
    Writer w;
    w.U8(Magic0);
    w.U8(Magic1);
    w.U8(Version);
    w.Value(root);
    // `out` is a member of w, so without the move it would be copied on return.
    return std::move(w.out);
}

std::optional<Node> Read(std::span<const std::uint8_t> bytes, std::string& error) {
    // The size test must stay first, since it covers the three header bytes indexed here and in
    // the version check below.
    if (bytes.size() < 3 || bytes[0] != Magic0 || bytes[1] != Magic1) {
        error = "the bytes are not a stored object graph";
        return std::nullopt;
    }
    if (bytes[2] != Version) {
        error = "unknown version " + std::to_string(bytes[2]) + " of the byte form";
        return std::nullopt;
    }
    Reader r(bytes.subspan(3));
    Node root;
    if (!r.Value(root, 0)) {
        error = r.error;
        return std::nullopt;
    }
    // A complete value followed by leftovers is refused, so a graph with bytes appended to it does
    // not pass as valid.
    if (!r.AtEnd()) {
        error = std::to_string(r.Left()) + " bytes follow the stored value";
        return std::nullopt;
    }
    return root;
}

} // namespace Halcyra::Sequences::ObjectBytes
