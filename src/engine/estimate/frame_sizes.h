#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The coded frames of a sample as FFmpeg lists them: when each begins, how many bytes it took,
// whether it is a key frame. What the estimate reads instead of a file's size, so that a
// sample's first frame, which the whole clip would not repeat, can be told apart.

namespace quarnel::engine::detail {

struct CodedFrame {
    double seconds = 0.0;  // presentation time from the sample's start
    double duration = 0.0; // seconds; 0 when not told
    qint64 bytes = 0;
    bool key = false;
};

// The first stream's packets in the "framecrc" muxer's lines ("#tb 0: 1/25", then "stream,
// dts, pts, duration, size, crc[, F=0x0][, S=..]"; a packet without "F=" is a key frame), in
// presentation order.
QList<CodedFrame> frames_from_framecrc(const QString& text);

// ffprobe's "-show_entries packet=pts_time,duration_time,size,flags -of csv=p=0" lines, in
// presentation order.
QList<CodedFrame> frames_from_probe_csv(const QString& text);

// The frames of two runs as if one had run after the other: `then`'s frames begin where
// `first`'s last frame ends.
QList<CodedFrame> frames_one_after_other(QList<CodedFrame> first, const QList<CodedFrame>& then);

} // namespace quarnel::engine::detail
