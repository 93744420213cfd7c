// Program binaries on disk (see GLProgramCache.h).
#include "host/render/GLProgramCache.h"

#include "host/AtomicFile.h"
#include "host/Log.h"
#include "host/paths/UserFolders.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace Host::GL {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'A', 'R', 'P', 'B', 'I', 'N', '1', '\n'};

// FNV-1a, 64 bits. It only names files; Load compares the full identity, so two texts with the
// same hash cannot be mixed up. Bytes are taken as unsigned, so characters above 127 do not
// sign-extend.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string GlText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Lowest byte first, whatever the machine's byte order: 0x0102 is written as 02 01 00 00. GetU32
// reads the same order.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

uint32_t GetU32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    return v;
}

// File: magic, identity length, binary format, binary length, identity, binary.
constexpr size_t kHeader = sizeof kMagic + 12;
} // namespace

ProgramBinaryCache::ProgramBinaryCache(fs::path folder) : m_folder(std::move(folder)) {}

// Without a cache home the path is empty, and Usable then turns the cache off.
fs::path ProgramBinaryCache::DefaultFolder() {
    fs::path home = UserFolders::CacheHome();
    return home.empty() ? fs::path() : home / "atomroom" / "programs";
}

std::string ProgramBinaryCache::Identity(const std::string& driver, const std::string& vertex,
                                         const std::string& fragment) {
    // The zero bytes mark where each part ends; without them, text moved from the end of one
    // shader to the start of the next would give the same identity.
    std::string id = driver;
    id += '\0';
    id += vertex;
    id += '\0';
    id += fragment;
    return id;
}

fs::path ProgramBinaryCache::FileFor(const std::string& identity) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(Fnv1a(identity)));
    return m_folder / name;
}

// Asks the driver once and keeps the answer, so the first call needs a current GL context. It also
// fills m_driver, which is why Load and Store call it before they build an identity. The driver's
// version is part of that text, so an updated driver looks for other files.
bool ProgramBinaryCache::Usable() {
    if (m_usable < 0) {
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        m_driver = GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION);
        m_usable = !m_folder.empty() && formats > 0;
    }
    return m_usable == 1;
}

// Returns a linked program that the caller owns, or 0, upon which the shader is built from source.
// Damaged or refused files are deleted, so the next Store can write a new one.
GLuint ProgramBinaryCache::Load(const std::string& name, const std::string& vertex,
                                const std::string& fragment) {
    if (!Usable()) return 0;
    const std::string identity = Identity(m_driver, vertex, fragment);
    const fs::path file = FileFor(identity);
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    auto discard = [&](const std::string& why) {
        Log::Info("Program cache: " + why + " for shader \"" + name + "\", built from source");
        std::error_code ec;
        fs::remove(file, ec);
        return GLuint(0);
    };
    // The header must be complete before the lengths are read from it.
    if (data.size() < kHeader || data.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0)
        return discard("unreadable binary");
    const size_t identityLength = GetU32(data, sizeof kMagic);
    const GLenum format = GetU32(data, sizeof kMagic + 4);
    const size_t binaryLength = GetU32(data, sizeof kMagic + 8);
    // The sizes must add up exactly, which keeps the reads below inside the data: an identity of
    // 1000 bytes and a binary of 5000 need 20 + 1000 + 5000 = 6020.
    if (data.size() != kHeader + identityLength + binaryLength) return discard("truncated binary");
    // Another program or driver with the same hash: not ours to remove.
    if (data.compare(kHeader, identityLength, identity) != 0) return 0;

    GLuint program = glCreateProgram();
    glProgramBinary(program, format, data.data() + kHeader + identityLength, GLsizei(binaryLength));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        // Clears the errors the refused binary may have raised, so that a later glGetError does
        // not blame another call.
        while (glGetError() != GL_NO_ERROR) {
        }
        return discard("the driver refused the stored binary");
    }
    return program;
}

// Needs a program that linked successfully. A failure here costs only the next start's time: the
// program in memory stays usable, so it is logged as a warning and not returned.
void ProgramBinaryCache::Store(GLuint program, const std::string& name, const std::string& vertex,
                               const std::string& fragment) {
    if (!Usable()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return; // the driver has none for this program
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) {
        Log::Warning("Program cache: no binary for shader \"" + name + "\"");
        return;
    }
    const std::string identity = Identity(m_driver, vertex, fragment);
    // The order of the fields must match what Load reads. A change to the layout needs a new
    // kMagic, so that older files are discarded and not misread.
    std::string data(kMagic, sizeof kMagic);
    PutU32(data, uint32_t(identity.size()));
    PutU32(data, uint32_t(format));
    PutU32(data, uint32_t(written));
    data += identity;
    data.append(binary.data(), size_t(written));

    std::string error;
    // A file with the same hash but another identity is replaced here, so of two colliding
    // programs the last one stored is kept.
    if (!WriteFileAtomically(FileFor(identity), data, error))
        Log::Warning("Program cache: cannot keep the binary of shader \"" + name + "\": " + error);
}

} // namespace Host::GL
