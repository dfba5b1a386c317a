#pragma once

#include "engine/fit/gif_frame_bytes.h"
#include "engine/media/clip_samples.h"
#include "engine/media/tone_map.h"

#include <QString>
#include <QStringList>

#include <optional>

// The samples a GIF fitted under a size is judged from: a few short stretches of the GIF's
// stretch, at the chosen frame rate and at twice the chosen width, kept losslessly in one file for
// GIFs to be made of them again and again. Each sample but a stretch's only one begins one frame
// early: strung together, a sample's first frame changes everything, where in the clip's own GIF it
// keeps only what changed; that lead-in frame is left out when the samples' GIF is judged.

namespace quarnel::engine {

struct GifSamples {
    ClipSamples reads; // where each sample is read from, a frame longer than it is kept
    int frames_each = 0;
    int fps = 1;
    // A short stretch is read once from `from` on, its frames at the rate picked out by number:
    // a seek per sample decodes from the keyframe before each, which costs more than the whole
    // stretch when keyframes are far apart.
    bool read_once = false;
    double from = 0.0;

    double seconds() const { return static_cast<double>(frames_each * reads.starts.size()) / fps; }
    GifSampleTiming timing() const { return {static_cast<double>(frames_each) / fps, 1.0 / fps}; }
};

// The samples of `stretch` seconds from `from` on at `fps`: four, together a fifth of the stretch
// within 2 to 6 seconds, each led in by one frame; a stretch of up to 4 seconds is its own sample.
// A stretch of up to 30 seconds is read once.
GifSamples plan_gif_samples(double from, double stretch, int fps);

// The width the samples are kept at: twice the GIF's `chosen` width, never wider than the clip's
// (`clip_width`, 0 when unknown). A GIF of frames scaled twice, down to the samples' width and
// again to its own, comes out smoother than the whole GIF scaled once, and smaller: a tenth on
// grain. From twice the GIF's width the first scaling blurs below what the GIF can show.
int gif_samples_width(int chosen, int clip_width);

namespace detail {

// The samples' frames at their rate and `width`, whole (lossless) in one file. Program path
// first.
// `video_stream`: the clip's main video, by its number in the file; its first when not given.
// `tone_map`: a source of high dynamic range brought down to standard range as it is sized.
QStringList build_gif_sample_args(const QString& input_path, const QString& output_path,
                                  const GifSamples& samples, int width,
                                  const QString& progress_file,
                                  std::optional<int> video_stream = std::nullopt,
                                  const std::optional<ToneMap>& tone_map = std::nullopt);

} // namespace detail

} // namespace quarnel::engine
