#pragma once
// Linked shader programs kept on disk as the driver's own binaries, so that a later start skips
// compiling them. One file a program, named by a hash of its sources and the driver; the file holds
// those sources and the driver's names too, so a hash collision or another driver never passes for a
// match. A binary the driver refuses is removed and the program built from source again.

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <filesystem>
#include <string>

namespace Host::GL {

class ProgramBinaryCache {
public:
    // Files under `folder`; an empty folder keeps nothing.
    explicit ProgramBinaryCache(std::filesystem::path folder);
    // <cache home>/atomroom/programs, or empty when there is no home folder.
    static std::filesystem::path DefaultFolder();

    // A linked program made from the binary stored for these sources, or 0 when there is none, the
    // driver offers no binaries, or the driver refuses the one stored (logged, the file removed).
    GLuint Load(const std::string& name, const std::string& vertex, const std::string& fragment);
    // Stores a linked program's binary for these sources; a failure is logged and changes nothing else.
    void Store(GLuint program, const std::string& name, const std::string& vertex,
               const std::string& fragment);
    // Whether the current context's driver offers program binaries and there is a folder to keep them.
    bool Usable();

    // What a stored file must match: the driver's names and the sources.
    static std::string Identity(const std::string& driver, const std::string& vertex,
                                const std::string& fragment);
    // The file for an identity.
    std::filesystem::path FileFor(const std::string& identity) const;

private:
    std::filesystem::path m_folder;
    std::string m_driver;
    int m_usable = -1; // unknown until the first use, with a context current
};

} // namespace Host::GL
