/*
 * Keeps rendered glyph bitmaps in memory and in one file per identity. The first Find or Put loads
 * the file through Read; Find then answers from the map, and Put appends a bitmap and marks the
 * cache as changed. Save, also run by the destructor, writes the whole set again, not only the
 * additions. Map entries hold offsets into one shared byte buffer, so the buffer may grow without
 * breaking them. An empty folder or identity switches reading, adding and saving off.
 */
#include "services/text/GlyphCache.h"

#include "host/AtomicFile.h"
#include "host/Log.h"
#include "host/paths/UserFolders.h"
#include "services/text/GlyphAtlas.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace Services::Text {

namespace {

constexpr char kMagic[8] = {'A', 'R', 'G', 'L', 'Y', 'P', 'H', '1'};
// Bumped whenever the way glyphs are rendered changes, so older files stop matching.
constexpr int kRenderVersion = 1;
constexpr int kLargestSide = 4096;
constexpr size_t kRecord = 8 + 4 * 4; // key, width, height, left, top

// The hash parameter lets a caller carry on from an earlier result: hashing A, then B with A's
// result, equals hashing A and B joined. Save relies on this for its checksum, while Read hashes
// the joined bytes in one call.
uint64_t Fnv1a(const uint8_t* data, size_t size, uint64_t hash = 1469598103934665603ull) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xff);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out += char((v >> (8 * i)) & 0xff);
}
// Low byte first, matching PutU32 and PutU64, so the bytes 2, 1, 0, 0 read as 258. The cast to
// uint8_t keeps bytes above 127 from being sign-extended. The caller must have checked that the
// range lies in the string.
uint64_t GetLE(const std::string& in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(uint8_t(in[at + i])) << (8 * i);
    return v;
}

} // namespace

GlyphCache::GlyphCache(fs::path folder, std::string identity)
    : m_folder(std::move(folder)), m_identity(std::move(identity)) {}

GlyphCache::~GlyphCache() {
    Save();
}

fs::path GlyphCache::DefaultFolder() {
    fs::path home = Host::UserFolders::CacheHome();
    return home.empty() ? fs::path() : home / "atomroom" / "glyphs";
}

std::string GlyphCache::Identity(const std::string& path, int faceIndex, const std::string& renderer) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) return {};
    const auto size = fs::file_size(absolute, error);
    if (error) return {};
    const auto modified = fs::last_write_time(absolute, error);
    if (error) return {};
    std::string id = absolute.string();
    // A path cannot contain a zero byte, so the path and the numbers after it cannot run into each
    // other.
    id += '\0';
    id += std::to_string(size) + ' ' + std::to_string(modified.time_since_epoch().count()) + ' ' +
          std::to_string(faceIndex) + ' ' + renderer + " sdf " + std::to_string(kSdfBaseSize) + ' ' +
          std::to_string(kSdfSpread) + ' ' + std::to_string(kSdfEdgeValue) + " v" +
          std::to_string(kRenderVersion);
    return id;
}

fs::path GlyphCache::file() const {
    char name[32];
    const auto hash = Fnv1a(reinterpret_cast<const uint8_t*>(m_identity.data()), m_identity.size());
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
    return m_folder / name;
}

// File: magic, identity length, identity, glyph count, bitmap bytes, checksum of what follows;
// one record a glyph (key, width, height, left, top); the bitmaps in record order.
void GlyphCache::Read() {
    // Set before any return, so a missing or damaged file is tried once and not at every Find.
    m_read = true;
    if (m_folder.empty() || m_identity.empty()) return;
    const fs::path path = file();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    auto damaged = [&](const char* why) {
        Host::Log::Info(std::string("Glyph cache: ") + why + " in " + path.string() +
                        ", glyphs rendered again");
        m_glyphs.clear();
        m_bytes.clear();
        m_added = true; // written anew at the next Save
    };
    if (data.size() < sizeof kMagic + 4 || data.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0)
        return damaged("an unreadable file");
    const size_t identityLength = GetLE(data, sizeof kMagic, 4);
    const size_t header = sizeof kMagic + 4 + identityLength + 4 + 4 + 8;
    if (data.size() < header) return damaged("a truncated file");
    // Another face with the same hash: not ours to use or to replace.
    if (data.compare(sizeof kMagic + 4, identityLength, m_identity) != 0) return;
    size_t at = sizeof kMagic + 4 + identityLength;
    const size_t count = GetLE(data, at, 4);
    const size_t byteCount = GetLE(data, at + 4, 4);
    const uint64_t checksum = GetLE(data, at + 8, 8);
    at = header;
    // Dividing avoids an overflow in count * kRecord, and the second test is exact: 2 glyphs with
    // 100 bitmap bytes need 148 bytes after the header.
    if (count > (data.size() - at) / kRecord || data.size() - at - count * kRecord != byteCount)
        return damaged("a truncated file");
    const auto* body = reinterpret_cast<const uint8_t*>(data.data()) + at;
    if (Fnv1a(body, data.size() - at) != checksum) return damaged("a damaged file");

    m_bytes.assign(body + count * kRecord, body + count * kRecord + byteCount);
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i, at += kRecord) {
        const uint64_t key = GetLE(data, at, 8);
        const int width = static_cast<int32_t>(GetLE(data, at + 8, 4));
        const int height = static_cast<int32_t>(GetLE(data, at + 12, 4));
        const int left = static_cast<int32_t>(GetLE(data, at + 16, 4));
        const int top = static_cast<int32_t>(GetLE(data, at + 20, 4));
        // offset never passes byteCount, so the subtraction cannot wrap, and the side limit keeps
        // the product small. Each bitmap must fit in what the earlier ones left.
        if (width < 0 || height < 0 || width > kLargestSide || height > kLargestSide ||
            size_t(width) * size_t(height) > byteCount - offset)
            return damaged("a damaged file");
        m_glyphs[key] = Stored{width, height, left, top, offset};
        offset += size_t(width) * size_t(height);
    }
    if (offset != byteCount) return damaged("a damaged file");
}

std::optional<GlyphCache::Glyph> GlyphCache::Find(uint64_t key) {
    if (!m_read) Read();
    auto it = m_glyphs.find(key);
    if (it == m_glyphs.end()) return std::nullopt;
    const Stored& s = it->second;
    return Glyph{s.width, s.height, s.left, s.top, m_bytes.data() + s.offset};
}

void GlyphCache::Put(uint64_t key, int width, int height, int left, int top, const uint8_t* pixels,
                     int pitch) {
    if (m_folder.empty() || m_identity.empty()) return;
    // Loading first matters: Save replaces the file with what is in memory, and a later Read would
    // overwrite m_bytes.
    if (!m_read) Read();
    if (width < 0 || height < 0 || width > kLargestSide || height > kLargestSide) return;
    // The first bitmap stored for a key stays; replacing it would leave unused bytes in the
    // buffer.
    if (m_glyphs.count(key)) return;
    const size_t offset = m_bytes.size();
    // Rows are packed without the source's pitch, so a bitmap takes exactly width * height bytes.
    if (width > 0 && height > 0) {
        m_bytes.resize(offset + size_t(width) * size_t(height));
        for (int row = 0; row < height; ++row)
            std::memcpy(m_bytes.data() + offset + size_t(row) * size_t(width),
                        pixels + ptrdiff_t(row) * pitch, size_t(width));
    } else {
        // A bitmap with one zero side is stored as 0 x 0: the key is still found, so a blank glyph
        // counts as known.
        width = height = 0;
    }
    m_glyphs[key] = Stored{width, height, left, top, offset};
    m_added = true;
}

void GlyphCache::Save() {
    if (!m_added || m_folder.empty() || m_identity.empty()) return;
    // Cleared before writing, so a failed write is not tried again until another glyph is added.
    m_added = false;
    std::string records, bytes;
    records.reserve(m_glyphs.size() * kRecord);
    bytes.reserve(m_bytes.size());
    // Records hold no offsets. Read rebuilds them by adding up the sizes, so each bitmap must be
    // appended in the same order as its record, whatever order the map yields.
    for (const auto& [key, s] : m_glyphs) {
        PutU64(records, key);
        PutU32(records, uint32_t(s.width));
        PutU32(records, uint32_t(s.height));
        PutU32(records, uint32_t(s.left));
        PutU32(records, uint32_t(s.top));
        bytes.append(reinterpret_cast<const char*>(m_bytes.data()) + s.offset,
                     size_t(s.width) * size_t(s.height));
    }
    std::string data(kMagic, sizeof kMagic);
    PutU32(data, uint32_t(m_identity.size()));
    data += m_identity;
    PutU32(data, uint32_t(m_glyphs.size()));
    PutU32(data, uint32_t(bytes.size()));
    uint64_t checksum = Fnv1a(reinterpret_cast<const uint8_t*>(records.data()), records.size());
    checksum = Fnv1a(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), checksum);
    PutU64(data, checksum);
    data += records;
    data += bytes;
    std::string error;
    if (!Host::WriteFileAtomically(file(), data, error))
        Host::Log::Warning("Glyph cache: cannot keep the glyphs in " + file().string() + ": " + error);
}

} // namespace Services::Text
