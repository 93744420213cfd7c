/*
 * Creates a windowless OpenGL context through EGL and keeps the one context that the process draws
 * with. Creation has a fixed order: check the client extensions, get and initialise the display,
 * bind the OpenGL API, create the context, make it current, read its version. Main() starts this
 * on demand, remembers a failure until Register() clears the record, and makes the stored context
 * current each time before returning it. Headless contexts share a count of live displays, which
 * decides when the display is terminated.
 */
#include "host/gl/GLContext.h"

#include "host/Log.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string_view>

namespace Host {

namespace {

// ---- EGL, surfaceless -------------------------------------------------------------------------

std::string EglErrorText(const char* what) {
    char code[16];
    // eglGetError also clears the stored error, so this must run directly after the failing call
    // and only once for it.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole space-separated names. A plain substring search would also accept a longer
// extension name that merely begins with `name`. A null list, which EGL returns when the query
// fails, counts as having no extensions.
bool HasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    std::string_view all(list);
    for (size_t pos = 0; pos < all.size();) {
        size_t end = all.find(' ', pos);
        if (end == std::string_view::npos) end = all.size();
        if (all.substr(pos, end - pos) == name) return true;
        pos = end + 1;
    }
    return false;
}

// Raised after each successful eglInitialize and lowered in the destructor of the same context.
int liveDisplays = 0;

// Keeps every library loaded so far (the GL driver among them, loaded by eglInitialize) in memory for
// the life of the process: eglTerminate would otherwise unload the driver, and a leak report of what it
// still held could then name neither the driver nor its functions.
void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD loads nothing new; it finds libraries already in memory so that
            // RTLD_NODELETE can pin them. An entry with an empty name, as the main program has, is
            // skipped. Returning 0 continues the walk.
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

class HeadlessContext final : public GLContext {
public:
    ~HeadlessContext() override {
        // No display means that Create stopped before liveDisplays was raised, so there is nothing
        // to undo or count down.
        if (m_display == EGL_NO_DISPLAY) return;
        // EGL puts off destroying a context that is still current, so it is released first.
        if (eglGetCurrentContext() == m_context)
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
        // The surfaceless display is one per process and not reference-counted: terminate it with the
        // last context that initialized it.
        if (--liveDisplays == 0) eglTerminate(m_display);
    }

    bool MakeCurrent() override {
        if (eglGetCurrentContext() == m_context) return true;
        if (eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) return true;
        Log::Error("GLContext: " + EglErrorText("eglMakeCurrent"));
        return false;
    }

    // Each step names itself in `error` when it fails.
    bool Create(std::string& error) {
        // Client extensions are queried without a display, because they tell whether the
        // surfaceless display can be requested at all.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExtensions, "EGL_EXT_platform_base") ||
            !HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing)";
            return false;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            error = "eglGetPlatformDisplayEXT is not available";
            return false;
        }
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY) {
            error = EglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
            return false;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(m_display, &major, &minor)) {
            error = EglErrorText("eglInitialize");
            // Cleared so that the destructor does not lower liveDisplays for a display that was
            // never counted.
            m_display = EGL_NO_DISPLAY;
            return false;
        }
        ++liveDisplays;
        KeepDriverLoaded();
        // EGL starts each thread with OpenGL ES as the bound API; without this call,
        // eglCreateContext would not create a desktop OpenGL context.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = EglErrorText("eglBindAPI(OpenGL)");
            return false;
        }
        // The order matters: a context must exist before it can be current, and the version
        // queries need a current context. The first failure stops the chain and leaves its reason
        // in `error`.
        return CreateContext(error) && MakeCurrentFirst(error) && ReadVersion(error);
    }

private:
    bool CreateContext(std::string& error) {
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                            REQUIRED_MAJOR,
                                            EGL_CONTEXT_MINOR_VERSION,
                                            REQUIRED_MINOR,
                                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                            EGL_NONE};
        // Rendering goes to framebuffer objects, so no surface is needed; prefer a config-less context.
        EGLConfig config = nullptr;
        const char* displayExtensions = eglQueryString(m_display, EGL_EXTENSIONS);
        if (!HasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
            // The surface type is stated because EGL otherwise looks for configs that support
            // windows, which a surfaceless display may not offer.
            const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                               EGL_PBUFFER_BIT, EGL_NONE};
            EGLint count = 0;
            if (!eglChooseConfig(m_display, configAttributes, &config, 1, &count) || count < 1) {
                error = "no EGL config renders OpenGL";
                return false;
            }
        }
        // Both make-current calls pass EGL_NO_SURFACE, which EGL accepts for a context only with
        // this extension.
        if (!HasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
            error = "EGL display cannot make a context current without a surface";
            return false;
        }
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
        if (m_context == EGL_NO_CONTEXT) {
            error = EglErrorText("eglCreateContext(OpenGL 4.3 core)");
            return false;
        }
        return true;
    }

    // Unlike MakeCurrent, reports through `error`, so that CreateHeadless can return the reason
    // instead of logging it.
    bool MakeCurrentFirst(std::string& error) {
        if (eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) return true;
        error = EglErrorText("eglMakeCurrent");
        return false;
    }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
};

// ---- the process's context --------------------------------------------------------------------

struct MainState {
    std::shared_ptr<GLContext> context;
    // Separates "not tried yet" from "tried and failed"; both have a null context.
    bool attempted = false;
    std::string error;
};

MainState& State() {
    static MainState state;
    return state;
}

std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString returns null on failure, and a std::string must not be built from null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

GLContext::~GLContext() = default;

bool GLContext::ReadVersion(std::string& error) {
    m_version = GlString(GL_VERSION);
    m_renderer = GlString(GL_RENDERER);
    glGetIntegerv(GL_MAJOR_VERSION, &m_major);
    glGetIntegerv(GL_MINOR_VERSION, &m_minor);
    // The minor version counts only when the major versions are equal: 4.6 and 5.0 pass, 4.2 and
    // 3.3 do not.
    if (m_major > REQUIRED_MAJOR || (m_major == REQUIRED_MAJOR && m_minor >= REQUIRED_MINOR)) return true;
    error = "OpenGL " + std::to_string(m_major) + "." + std::to_string(m_minor) +
            " is below the required 4.3 (" + m_version + ")";
    return false;
}

GLContextResult GLContext::CreateHeadless() {
    auto context = std::make_shared<HeadlessContext>();
    GLContextResult result;
    // On failure the local pointer is the sole owner, so returning destroys the half-built context
    // and its destructor releases whatever Create had reached.
    if (context->Create(result.error))
        result.context = std::move(context);
    else
        result.error = "no headless OpenGL context: " + result.error;
    return result;
}

GLContext* GLContext::Main() {
    MainState& state = State();
    if (!state.context && !state.attempted) {
        // Set before the attempt, so that a failure is not retried and logged again on each call.
        state.attempted = true;
        GLContextResult result = CreateHeadless();
        if (result) {
            state.context = std::move(result.context);
            state.error.clear();
            Log::Info("GLContext: " + state.context->Version() + " on " + state.context->Renderer());
        } else {
            state.error = result.error;
            Log::Warning("GLContext: " + state.error);
        }
    }
    if (!state.context) return nullptr;
    // Repeated on each call because another context may have become current since the last one.
    if (!state.context->MakeCurrent()) return nullptr;
    return state.context.get();
}

bool GLContext::Available() {
    return Main() != nullptr;
}

const std::string& GLContext::LastError() {
    return State().error;
}

void GLContext::Register(std::shared_ptr<GLContext> context) {
    MainState& state = State();
    state.context = std::move(context);
    // Registering null clears the flag as well, so the next Main() call tries a headless context
    // again. The previous context is destroyed here if nobody else holds it.
    state.attempted = state.context != nullptr;
    state.error.clear();
}

} // namespace Host
