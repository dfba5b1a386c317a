#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarnel::engine {

// Cuts a byte stream into complete lines. A line ends at LF, at CR LF or at a lone CR (ffmpeg
// rewrites its status line with CR); each line is returned with its end written as one LF.
// Bytes are decoded as UTF-8 per line, undecodable bytes replaced, so a character split
// across two reads is never broken.
class LineSplitter {
public:
    // The lines completed by these bytes.
    QStringList feed(const QByteArray& bytes);
    // What is left when the stream has ended: the last line without its end, if any.
    QStringList finish();

private:
    QByteArray pending_;
    bool skip_lf_ = false; // the last byte seen was a CR that already ended a line
};

} // namespace quarnel::engine
