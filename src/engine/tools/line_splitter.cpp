/*
 * Splits raw bytes at line ends, carrying an unfinished line and the memory of a closing CR from
 * one read to the next.
 */
#include "engine/tools/line_splitter.h"

namespace quarnel::engine {

QStringList LineSplitter::feed(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // The CR has already closed its line, so an LF right behind it, even as the first byte of
        // a new read, is swallowed instead of producing an empty line.
        if (skip_lf_) {
            skip_lf_ = false;
            if (c == '\n') {
                start = i + 1;
                continue;
            }
        }
        if (c != '\n' && c != '\r') {
            continue;
        }
        pending_.append(bytes.constData() + start, i - start);
        lines << QString::fromUtf8(pending_) + QLatin1Char('\n');
        pending_.clear();
        start = i + 1;
        skip_lf_ = c == '\r';
    }
    pending_.append(bytes.constData() + start, bytes.size() - start);
    return lines;
}

QStringList LineSplitter::finish() {
    QStringList lines;
    if (!pending_.isEmpty()) {
        lines << QString::fromUtf8(pending_);
        pending_.clear();
    }
    skip_lf_ = false;
    return lines;
}

} // namespace quarnel::engine
