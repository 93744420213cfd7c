#pragma once
// The process's OpenGL context: a headless one through EGL on Mesa's surfaceless platform, or one a
// window registers. Everything that issues GL calls (compute, rendering) runs on the main thread with
// the context returned by GLContext::Main() current.

#include <memory>
#include <string>

namespace Host {

class GLContext;

// Outcome of creating a context: the context, or why there is none.
struct GLContextResult {
    std::shared_ptr<GLContext> context;
    std::string error;
    explicit operator bool() const { return context != nullptr; }
};

class GLContext {
public:
    // OpenGL 4.3 is what the compute kernels need.
    static constexpr int REQUIRED_MAJOR = 4;
    static constexpr int REQUIRED_MINOR = 3;

    virtual ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Creates an OpenGL 4.3+ core context without any window or display server and makes it current
    // on the calling thread. Never crashes: without a usable GL stack the result holds the reason.
    static GLContextResult CreateHeadless();

    // The context all GL work uses: the registered one if any, else a headless one created on the
    // first call. A failed creation is logged once and remembered (later calls return null at once).
    // Makes the returned context current on the calling thread.
    static GLContext* Main();
    // True when Main() has (or can make) a context; tries the creation once if none was attempted.
    static bool Available();
    // Why Main() returned null: empty while a context is available or no attempt was made.
    static const std::string& LastError();

    // Makes `context` the one Main() returns (a window's context, created and current on this
    // thread); replaces and releases a headless one. Passing null unregisters.
    static void Register(std::shared_ptr<GLContext> context);

    // Makes this context current on the calling thread; false (logged) when that fails.
    virtual bool MakeCurrent() = 0;

    // "4.5 (Core Profile) Mesa ..." and the renderer string, read when the context became current.
    const std::string& Version() const { return m_version; }
    const std::string& Renderer() const { return m_renderer; }
    int Major() const { return m_major; }
    int Minor() const { return m_minor; }

protected:
    GLContext() = default;
    // Reads the version strings of the current context; false when it is below 4.3.
    bool ReadVersion(std::string& error);

private:
    std::string m_version;
    std::string m_renderer;
    int m_major = 0;
    int m_minor = 0;
};

} // namespace Host
