#pragma once
// Distance-field glyphs of one font face kept on disk, so that a later start copies them into the
// atlas instead of rendering them again (rendering is most of the first frame's text cost). One file
// a face, named by a hash of its identity: the font file's path, size and modification time, the face
// index, the rasterizer's version and the field's parameters. The file holds the identity too, so another
// font or setting never passes for a match; a damaged file is ignored (logged) and written anew.
// Not thread-safe: use from one thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Services::Text {

class GlyphCache {
public:
    // One rendered glyph: its bitmap (width x height bytes, first row first) and its offsets from the
    // pen in base-size pixels. A blank glyph has no bitmap.
    struct Glyph {
        int width = 0, height = 0;
        int left = 0, top = 0;
        const uint8_t* pixels = nullptr; // valid until the next Put or the cache's end
        bool blank() const { return width == 0 || height == 0; }
    };

    // The glyphs of the face `identity` names, in a file under `folder`; an empty folder or identity
    // keeps nothing.
    GlyphCache(std::filesystem::path folder, std::string identity);
    // Writes what was added since the file was read (Save).
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // <cache home>/atomroom/glyphs, or empty when there is no home folder.
    static std::filesystem::path DefaultFolder();
    // What a stored file must match for face `faceIndex` of the font file at `path`, rendered by
    // `renderer` (the rasterizer's name and version); empty when the file cannot be looked at.
    static std::string Identity(const std::string& path, int faceIndex, const std::string& renderer);
    // The file for an identity.
    std::filesystem::path file() const;

    // The stored glyph for `key`, reading the file on first use.
    std::optional<Glyph> Find(uint64_t key);
    // Keeps a rendered glyph (`pitch` bytes between rows) for the next Save.
    void Put(uint64_t key, int width, int height, int left, int top, const uint8_t* pixels, int pitch);
    // Writes the file when glyphs were added; a failure is logged and changes nothing else.
    void Save();

private:
    struct Stored {
        int width, height, left, top;
        size_t offset; // into m_bytes
    };
    void Read();

    std::filesystem::path m_folder;
    std::string m_identity;
    bool m_read = false;
    bool m_added = false;
    std::vector<uint8_t> m_bytes; // every bitmap, back to back
    std::unordered_map<uint64_t, Stored> m_glyphs;
};

} // namespace Services::Text
