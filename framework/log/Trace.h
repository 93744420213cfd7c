#pragma once
// The process-wide trace facility: lines handed to Trace::WriteLine go to every registered sink.
// Safe to call from any thread.

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Halcyra::Log {

// A named destination of trace lines.
class TraceListener {
public:
    explicit TraceListener(std::string name) : m_name(std::move(name)) {}
    virtual ~TraceListener() = default;
    const std::string& name() const { return m_name; }

    virtual void WriteLine(std::string_view line) = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;

private:
    std::string m_name;
};

// A sink writing lines to a text file (created or truncated on opening).
class TextWriterTraceListener : public TraceListener {
public:
    TextWriterTraceListener(const std::filesystem::path& file, std::string name);
    ~TextWriterTraceListener() override;

    // False when the file could not be opened; the error was logged to the host console.
    bool isOpen() const { return m_open; }
    const std::filesystem::path& file() const { return m_file; }

    void WriteLine(std::string_view line) override;
    void Flush() override;
    void Close() override;

private:
    std::filesystem::path m_file;
    std::ofstream m_stream;
    std::mutex m_mutex;
    bool m_open = false;
    bool m_failureReported = false;
};

class Trace {
public:
    static void AddListener(std::shared_ptr<TraceListener> listener);
    static void RemoveListener(const std::shared_ptr<TraceListener>& listener);
    static std::vector<std::shared_ptr<TraceListener>> Listeners();
    // Writes `line` to every registered sink.
    static void WriteLine(std::string_view line);
    static void Flush();
    // Closes every sink and empties the list (the end of the process, or a test's reset).
    static void Close();
};

} // namespace Halcyra::Log
