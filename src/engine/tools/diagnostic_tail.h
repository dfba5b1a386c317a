#pragma once

#include <QMutex>
#include <QString>

#include <deque>

namespace quarnel::engine {

// The last lines of ffmpeg's diagnostic stream, raw with their line ends, oldest first; used
// for the failure report. Bounded, however much ffmpeg writes.
class DiagnosticTail {
public:
    static constexpr std::size_t MAX_LINES = 200;

    void append(const QString& raw_line);
    // The lines joined as they are, white space stripped at both ends.
    QString text() const;
    std::size_t size() const;

private:
    mutable QMutex mutex_;
    std::deque<QString> lines_;
};

} // namespace quarnel::engine
