#pragma once

// The GIF the engine makes in two runs, as one ffmpeg run made it before the palette got a pass
// of its own: one filter graph splits the frames, builds the palette from one copy and maps the
// other onto it, holding every frame until the palette is done. The benchmarks compare the job
// against it.

#include "engine/gif/gif_command.h"

#include <QStringList>

namespace bench {

// The whole argument list, program path first.
inline QStringList one_run_gif_args(const QString& input, const QString& output,
                                    const quarnel::engine::GifOptions& opts,
                                    const QString& progress_file) {
    using namespace quarnel::engine;
    QStringList argv =
        build_gif_map_args(input, QStringLiteral("unused.png"), output, opts, progress_file);
    const qsizetype palette = argv.lastIndexOf(QStringLiteral("-i"));
    argv.remove(palette, 2);
    argv[argv.indexOf(QStringLiteral("-lavfi")) + 1] =
        QStringLiteral("%1,split[s0][s1];[s0]%2[p];[s1][p]%3")
            .arg(detail::gif_frames_filter(opts), detail::gif_palette_filter(opts),
                 detail::gif_map_filter(opts));
    return argv;
}

} // namespace bench
