/*
 * Distributes trace lines to registered listeners and provides a listener that writes to a text
 * file. Trace keeps the listeners in one list under a mutex, but calls them on a copy after
 * releasing it. Each file listener guards its stream with its own mutex, so threads can write to
 * it at the same time without mixing lines. Once closed, a file listener ignores further writes.
 */
#include "framework/log/Trace.h"

#include "host/Log.h"
#include "host/World.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Halcyra::Log {

namespace {
struct Sinks {
    std::mutex mutex;
    std::vector<std::shared_ptr<TraceListener>> listeners;
};

// Never destroyed: loggers held in other static state may still unregister while the process exits,
// after this file's own statics are gone. LogManager::Shutdown closes the sinks in order before that.
Sinks& S() {
    static Sinks* sinks = new Sinks;
    return *sinks;
}

Host::WorldReset reset{"Halcyra.Log.Trace", [] { Trace::Close(); }};
} // namespace

TextWriterTraceListener::TextWriterTraceListener(const std::filesystem::path& file, std::string name)
    : TraceListener(std::move(name)), m_file(file) {
    // Cleared first so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    m_stream.open(file, std::ios::out | std::ios::trunc);
    m_open = m_stream.is_open();
    if (!m_open)
        Host::Log::Error("TextWriterTraceListener: cannot open '" + file.string() +
                         "' for writing: " + (errno ? std::strerror(errno) : "unknown error"));
}

TextWriterTraceListener::~TextWriterTraceListener() {
    Close();
}

void TextWriterTraceListener::WriteLine(std::string_view line) {
    bool failed = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) return;
        m_stream << line << '\n';
        m_stream.flush(); // the process may die right after a Fatal line
        failed = !m_stream && !m_failureReported;
        // Set under the lock, so a lasting failure is reported once and not for each line.
        if (failed) m_failureReported = true;
    }
    // Reported after the lock is released: LogHook can turn a host error into a new log line,
    // which may come back to this listener.
    if (failed) Host::Log::Error("TextWriterTraceListener: writing to '" + m_file.string() + "' failed");
}

void TextWriterTraceListener::Flush() {
    std::lock_guard lock(m_mutex);
    if (m_open) m_stream.flush();
}

void TextWriterTraceListener::Close() {
    std::lock_guard lock(m_mutex);
    if (!m_open) return;
    m_stream.flush();
    m_stream.close();
    m_open = false;
}

void Trace::AddListener(std::shared_ptr<TraceListener> listener) {
    if (!listener) return;
    std::lock_guard lock(S().mutex);
    S().listeners.push_back(std::move(listener));
}

void Trace::RemoveListener(const std::shared_ptr<TraceListener>& listener) {
    std::lock_guard lock(S().mutex);
    auto& listeners = S().listeners;
    // Removes each entry for this listener, even if it was added twice; an unknown one changes
    // nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

std::vector<std::shared_ptr<TraceListener>> Trace::Listeners() {
    std::lock_guard lock(S().mutex);
    // The copied pointers keep the listeners alive while a caller uses them, even if one is
    // removed meanwhile. Such a listener may still receive a line after its removal.
    return S().listeners;
}

void Trace::WriteLine(std::string_view line) {
    for (auto& l : Listeners())
        l->WriteLine(line);
}

void Trace::Flush() {
    for (auto& l : Listeners())
        l->Flush();
}

void Trace::Close() {
    std::vector<std::shared_ptr<TraceListener>> old;
    {
        std::lock_guard lock(S().mutex);
        // Swapping empties the list under the lock, so later lines find no listener, and closing
        // then runs without holding the lock.
        old.swap(S().listeners);
    }
    for (auto& l : old)
        l->Close();
}

} // namespace Halcyra::Log
