#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Where a GIF's bytes go, frame by frame. A GIF's first frame is whole and every later one keeps
// only what changed since the one before, so a GIF of samples strung together carries a nearly
// whole frame at each join that a GIF of the clip itself would not: these are left out when the
// samples judge the whole GIF.

namespace quarnel::engine {

struct GifFrameBytes {
    qint64 bytes = 0; // the frame's image with the extensions before it
    int delay_cs = 0; // how long it shows, in hundredths of a second
};

struct GifLayout {
    qint64 head = 0; // signature, screen descriptor and global colour table
    QList<GifFrameBytes> frames;
    qint64 tail = 0; // what follows the last frame
};

// Nothing when the data is not a whole GIF.
std::optional<GifLayout> read_gif_layout(const QByteArray& gif);
std::optional<GifLayout> read_gif_layout_file(const QString& path);

// How a GIF of samples is laid out: samples one after the other, each `sample_seconds` long, each
// begun by one lead-in frame of `lead_seconds` (the frame just before the sample) whose only
// purpose is to let the sample's own first frame keep just what changed.
struct GifSampleTiming {
    double sample_seconds = 0.0;
    double lead_seconds = 0.0;
};

// The size of a GIF of `whole_frames` frames, judged from a GIF of samples: its head and tail, one
// whole first frame (the samples' own first), and the mean of the samples' other frames for every
// other frame, the lead-ins left out. Nothing when no frame but lead-ins is left.
std::optional<double> whole_gif_bytes(const GifLayout& samples, const GifSampleTiming& timing,
                                      double whole_frames);

} // namespace quarnel::engine
