/*
 * Passes each log line to every attached sink, or to stderr when none is attached. The Log calls
 * only choose a level; all of them end in Debug::Write, which holds one process-wide mutex while
 * it calls the sinks in the order they were attached. Attaching and detaching take the same mutex,
 * so a sink must not call back into Debug while it is writing: the mutex is not recursive.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>

namespace isles {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool consoleFallback = true;
};

// Built on first use, so code that logs during static initialisation finds it ready; the language
// makes that first call thread-safe.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void ConsoleSink::Write(LogLevel level, std::string_view line) {
    // A string_view need not end in a zero byte, so the length is passed through "%.*s".
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    std::fprintf(file_, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    // The log's own mutex covers writers only; this one also covers a test that reads while
    // another thread logs.
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<CaptureSink::Entry> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line "a a" adds 1 for "a".
int CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Entry& e) { return e.text.find(text) != std::string::npos; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.sinks.empty()) {
        if (state.consoleFallback) ConsoleSink().Write(level, message);
        return;
    }
    for (auto& sink : state.sinks) sink->Write(level, message);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Compares pointers, so a sink attached twice loses both entries and an unknown one changes
    // nothing.
    std::erase(state.sinks, sink);
}

void Debug::ClearSinks() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
}

void Debug::SetConsoleFallback(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleFallback = enabled;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Debug::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Debug::RemoveSink(sink_); }

}  // namespace isles
