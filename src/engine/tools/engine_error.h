#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include <QString>

namespace quarnel::engine {

// Failures the engine raises itself. Each carries a readable type name, because the job
// log shows failures as "Type: message".
class EngineError : public std::runtime_error {
public:
    EngineError(const char* type_name, const QString& message)
        : std::runtime_error(message.toStdString()), type_name_(type_name) {}
    const char* type_name() const noexcept { return type_name_; }

private:
    const char* type_name_;
};

// No ffmpeg executable could be located.
class FfmpegNotFoundError : public EngineError {
public:
    explicit FfmpegNotFoundError(const QString& message)
        : EngineError("FfmpegNotFoundError", message) {}
};

// The temporary progress report file could not be created.
class TempFileError : public EngineError {
public:
    explicit TempFileError(const QString& message) : EngineError("TempFileError", message) {}
};

namespace detail {

// The type name shown in log lines: the engine's own names, otherwise the demangled C++ name.
QString failure_type_name(const std::exception& e);
// The failure's message as text (UTF-8).
QString failure_message(const std::exception& e);

} // namespace detail

} // namespace quarnel::engine
