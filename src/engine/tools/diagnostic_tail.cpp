/*
 * Keeps a bounded queue of text lines behind one mutex, so one thread can append while another
 * reads.
 */
#include "engine/tools/diagnostic_tail.h"

namespace quarnel::engine {

void DiagnosticTail::append(const QString& raw_line) {
    const QMutexLocker lock(&mutex_);
    lines_.push_back(raw_line);
    // Each call adds a single line, so dropping one is enough: the 201st pushes out the first.
    if (lines_.size() > MAX_LINES) {
        lines_.pop_front();
    }
}

QString DiagnosticTail::text() const {
    const QMutexLocker lock(&mutex_);
    QString joined;
    for (const QString& line : lines_) {
        joined += line;
    }
    return joined.trimmed();
}

std::size_t DiagnosticTail::size() const {
    const QMutexLocker lock(&mutex_);
    return lines_.size();
}

} // namespace quarnel::engine
