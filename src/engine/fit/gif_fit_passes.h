#pragma once

#include "engine/gif/gif_command.h"
#include "engine/gif/gif_job.h"
#include "engine/jobs/run.h"
#include "engine/tools/temp_file.h"

#include <QString>
#include <QStringList>

#include <optional>

// The GIFs a fit makes, and what they cost. A GIF of the samples is made in one run, its palette
// and the frames mapped onto it in one graph: the samples are few enough to wait in memory while
// the palette is built, and they are decoded and scaled once instead of twice. The whole GIF is
// made as any GIF is, a palette pass and then a map pass; a try after it keeps that palette when
// only the width moved, by at most 15 %: the palette costs about half of a GIF, and a picture a
// little narrower or wider has much the same colours (its GIF comes out about 1 % larger).

namespace quarnel::engine::detail {

// A GIF of the samples file at `opts`, palette and map in one graph. Program path first.
QStringList build_gif_samples_gif_args(const QString& samples_path, const QString& output_path,
                                       const GifOptions& opts, const QString& progress_file);

// Makes that GIF, moving the bar from `from` to `to` over `seconds` of samples. True when it is
// made and the job goes on; false when the job has made its completion report.
bool make_samples_gif(JobRun& run, const QString& samples_path, const QString& output_path,
                      const GifOptions& opts, double from, double to, double seconds);

// Whether a palette built at `built` serves a GIF at `wanted`: the same frames and colours, the
// width within 15 %.
bool palette_serves(const GifOptions& built, const GifOptions& wanted);

// The whole GIF, try after try, its palette kept between them.
class WholeGifMaker {
public:
    // Makes the plan's GIF of `input` into `output`, the bar over `span`; its palette pass only
    // when the last one does not serve. True when the GIF is made and the job goes on; false
    // when the job has made its completion report.
    bool make(JobRun& run, const QString& input, const QString& output, const GifPlan& plan,
              const GifPassSpan& span);

private:
    bool make_palette(JobRun& run, const QString& input, const GifPlan& plan,
                      const GifPassSpan& span);

    std::optional<TempFile> palette_;
    GifOptions palette_opts_;
};

} // namespace quarnel::engine::detail
