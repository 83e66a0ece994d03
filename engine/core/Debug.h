#pragma once
/// Debug log with pluggable sinks: console, a log file, and a capture sink for tests.
#include <fmt/format.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace isles {

/// Severity of one log line.
enum class LogLevel { Info, Warning, Error };

/// Receives every log line; sinks must be safe to call from any thread (the log serialises calls).
class LogSink {
public:
    virtual ~LogSink() = default;
    /// Handles one finished line (no trailing newline).
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// Writes lines to stderr, warnings and errors prefixed.
class ConsoleSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

/// Appends lines to a file, flushed after each line so a crash keeps the log.
class FileSink : public LogSink {
public:
    /// Opens (creating or appending) the file at path; a failure leaves the sink silent.
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(LogLevel level, std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
};

/// Keeps every line in memory, for tests that assert on the log.
class CaptureSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    /// A copy of every line so far.
    std::vector<Entry> Lines() const;
    /// True when some line contains the text.
    bool Contains(std::string_view text) const;
    /// Number of lines that contain the text.
    int Count(std::string_view text) const;
    /// Forgets every line.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> lines_;
};

/// The game's log. Lines go to every attached sink; with no sink attached they go to the console.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// fmt-style helpers: Debug::Logf("loaded {} objects", n).
    template <typename... A> static void Logf(fmt::format_string<A...> f, A&&... a) { Log(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void LogWarningf(fmt::format_string<A...> f, A&&... a) { LogWarning(fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void LogErrorf(fmt::format_string<A...> f, A&&... a) { LogError(fmt::format(f, std::forward<A>(a)...)); }

    /// Attaches a sink; the log shares ownership until it is detached.
    static void AddSink(std::shared_ptr<LogSink> sink);
    /// Detaches a sink attached earlier.
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Detaches every sink (the console fallback applies again).
    static void ClearSinks();
    /// Silences the console fallback (tests that attach only a capture sink).
    static void SetConsoleFallback(bool enabled);
};

/// Attaches a capture sink for the lifetime of a scope, and removes it after.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& sink() { return *sink_; }
    bool Contains(std::string_view text) const { return sink_->Contains(text); }
    int Count(std::string_view text) const { return sink_->Count(text); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace isles
