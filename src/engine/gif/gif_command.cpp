/*
 * Builds the argument lists that turn a stretch of video into a GIF, and picks the palette route
 * from a measurement of the stretch's beginning. The motion list makes ffmpeg write a report,
 * gif_route_choice reads that report, and the chosen route goes with each pass into gif_pass_args.
 * Three filter helpers produce the graph pieces shared by the passes, so frames are sized the same
 * way when a palette is built and when it is applied. The shared routes need the palette pass
 * before the map pass, and the optimiser, where a plan has one, runs on the mapped GIF. No state
 * passes between the functions except through the files named in the arguments.
 */
#include "engine/gif/gif_command.h"

#include "engine/media/clip_samples.h"
#include "engine/media/path_utils.h"
#include "engine/media/tone_map.h"
#include "engine/tools/command_head.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace quarnel::engine {

namespace detail {

QString gif_frames_filter(const GifPlan& plan, GifPaletteRoute route) {
    const GifOptions& opts = plan.options;
    const GifGoalSettings goal = gif_goal_settings(opts.goal);
    const int fps = std::clamp(opts.fps, GIF_FPS_MIN, GIF_FPS_MAX);
    const QString number = QString::number(gif_output_width(opts));
    // The quotes keep the comma inside min() from ending the scale filter in the graph. With 480
    // asked for, a clip 320 wide stays at 320 and one 1920 wide comes down to 480.
    const QString width = opts.never_enlarge ? QStringLiteral("'min(%1,iw)'").arg(number) : number;
    // A goal without motion flags of its own keeps its usual scaler on the per-frame route too, so
    // the flags option is not left empty for lack of them.
    const QString flags = per_frame(goal, route) && !goal.motion_scale_flags.isEmpty()
                              ? goal.motion_scale_flags
                              : goal.scale_flags;
    if (plan.tone_map) {
        // A GIF has no place for HDR: its frames are tone-mapped to BT.709 as they are sized.
        return QStringLiteral("fps=%1,").arg(fps) +
               tone_mapped_filter(*plan.tone_map, width, QStringLiteral("-2"), flags);
    }
    // A height of -2 follows from the width and the clip's proportions, rounded to an even number.
    return QStringLiteral("fps=%1,scale=%2:-2:flags=%3").arg(QString::number(fps), width, flags);
}

QString gif_palette_filter(const GifOptions& opts, GifPaletteRoute route) {
    const GifGoalSettings goal = gif_goal_settings(opts.goal);
    // A max_colors of 0 means the goal sets no limit. With a limit of 128, a choice of 256 becomes
    // 128 while a choice of 64 stays 64.
    const int colors = goal.max_colors > 0 ? std::min(opts.colors, goal.max_colors) : opts.colors;
    return QStringLiteral("palettegen=max_colors=%1:stats_mode=%2:reserve_transparent=1")
        .arg(QString::number(colors),
             per_frame(goal, route) ? QStringLiteral("single") : goal.stats_mode);
}

QString gif_map_filter(const GifOptions& opts, GifPaletteRoute route) {
    const GifGoalSettings goal = gif_goal_settings(opts.goal);
    QString filter = goal.dither == QLatin1String("bayer")
                         ? QStringLiteral("paletteuse=dither=bayer:bayer_scale=%1")
                               .arg(QString::number(goal.bayer_scale))
                         : QStringLiteral("paletteuse=dither=%1").arg(goal.dither);
    // The per-frame case comes first, so a goal that maps only changes loses diff_mode there.
    // new=1 has to go with the single stats_mode of gif_palette_filter: one makes a palette for
    // each frame, the other takes it up.
    if (per_frame(goal, route)) {
        filter += QStringLiteral(":new=1");
    } else if (goal.map_changes_only) {
        filter += QStringLiteral(":diff_mode=rectangle");
    }
    return filter;
}

} // namespace detail

// Motion is judged before skin tones. A moving stretch returns early and leaves skin_percent
// empty, even when the report holds skin figures.
GifRouteChoice gif_route_choice(const QString& report) {
    static const QRegularExpression unchanged(
        QStringLiteral(R"(lavfi\.blackframe\.pblack=([0-9.]+))"));
    double changed_sum = 0.0;
    int frames = 0;
    QRegularExpressionMatchIterator it = unchanged.globalMatch(report);
    if (it.hasNext()) {
        it.next(); // the first frame, compared with nothing
    }
    while (it.hasNext()) {
        // The report gives the unchanged share, so it is turned round here. Later frames at 70 and
        // 90 count as 30 and 10 changed, an average of 20, which is still: only a value above the
        // limit takes the per-frame route.
        changed_sum += 100.0 - it.next().captured(1).toDouble();
        ++frames;
    }
    GifRouteChoice choice;
    // A report with no figures, or with just the skipped first one, would divide by zero here.
    // changed_percent then stays empty and the choice goes on to the skin tones.
    if (frames > 0) {
        choice.changed_percent = changed_sum / frames;
    }
    if (choice.changed_percent && *choice.changed_percent > GIF_STILL_CHANGED_PERCENT_MAX) {
        choice.route = GifPaletteRoute::PerFrame;
        return choice;
    }
    static const QRegularExpression skin_level(
        QStringLiteral(R"(lavfi\.signalstats\.UAVG=([0-9.]+))"));
    double skin_sum = 0.0;
    int measured = 0;
    // No frame is skipped in this loop, because the mask is made from a single frame and needs no
    // predecessor.
    for (QRegularExpressionMatchIterator skin = skin_level.globalMatch(report); skin.hasNext();) {
        // The mask's average runs from 0 to 255: a UAVG of 102 is 40 percent, which just reaches
        // the skin tone limit.
        skin_sum += skin.next().captured(1).toDouble() / 255.0 * 100.0;
        ++measured;
    }
    if (measured > 0) {
        choice.skin_percent = skin_sum / measured;
    }
    choice.route = choice.skin_percent && *choice.skin_percent >= GIF_SKIN_TONE_PERCENT_MIN
                       ? GifPaletteRoute::SharedSkinTones
                       : GifPaletteRoute::Shared;
    return choice;
}

namespace detail {

GifPaletteRoute gif_route_from_motion_report(const QString& report) {
    return gif_route_choice(report).route;
}

QString filter_graph_path(const QString& path) {
    // The option's level first, then the graph's: each escapes its own special characters.
    const auto escape = [](const QString& text, QStringView specials) {
        QString escaped;
        for (const QChar c : text) {
            if (specials.contains(c)) {
                escaped += QLatin1Char('\\');
            }
            escaped += c;
        }
        return escaped;
    };
    // The graph parser strips its layer first and the option parser second, so the layers go on in
    // the opposite order. C:/a becomes C\:/a, then C\\:/a; swapping the two calls would leave the
    // colon wrongly escaped.
    return escape(escape(path, u"\\':"), u"\\'[],;");
}

} // namespace detail

int gif_output_width(const GifOptions& opts) {
    return opts.width_px > 0 ? opts.width_px : width_px(opts.width);
}

namespace {

// The plan's video stream as the graphs take it: "0:<n>", or "0:v", the first, when the plan
// names none.
QString video_input(const GifPlan& plan) {
    return plan.video_stream ? stream_of_input(0, plan.video_stream) : QStringLiteral("0:v");
}

// The command head, then the stretch of the input: -ss seeks in the input and -t ends the input
// after the stretch, so nothing after it is ever decoded.
QStringList gif_input_args(const QString& input_path, const GifOptions& opts,
                           const QString& progress_file) {
    QStringList args = detail::ffmpeg_command_head(progress_file);
    if (gif_has_start(opts)) {
        args << QStringLiteral("-ss") << detail::gif_seconds_arg(opts.start_sec);
    }
    if (gif_has_length(opts)) {
        args << QStringLiteral("-t") << detail::gif_seconds_arg(opts.duration_sec);
    }
    // ffmpeg applies input options to the next -i, so -ss and -t must stand before this one. An
    // input appended afterwards, such as the map pass's palette, is not cut by them.
    args << QStringLiteral("-i") << path_argument(input_path);
    return args;
}

} // namespace

QStringList build_gif_palette_args(const QString& input_path, const QString& palette_path,
                                   const GifPlan& plan, const QString& progress_file) {
    const GifOptions& opts = plan.options;
    QStringList args = gif_input_args(input_path, opts, progress_file);
    args << QStringLiteral("-filter_complex")
         << QStringLiteral("[%1]%2,split[frames][all];[all]%3,setsar=1[built];%4[stand_in];"
                           "[stand_in][built]concat[palette]")
                .arg(video_input(plan), detail::gif_frames_filter(plan),
                     detail::gif_palette_filter(opts), QLatin1String(detail::GIF_PALETTE_STAND_IN))
         << QStringLiteral("-map") << QStringLiteral("[frames]") << QStringLiteral("-f")
         << QStringLiteral("null") << QStringLiteral("-") << QStringLiteral("-map")
         << QStringLiteral("[palette]") << QStringLiteral("-update") << QStringLiteral("1")
         << path_argument(palette_path);
    return args;
}

QStringList build_gif_map_args(const QString& input_path, const QString& palette_path,
                               const QString& output_path, const GifPlan& plan,
                               const QString& progress_file) {
    const GifOptions& opts = plan.options;
    QStringList args = gif_input_args(input_path, opts, progress_file);
    // The palette must be the second input, since the graph names it as [1:v]. A -loop of 0
    // repeats the GIF without end.
    args << QStringLiteral("-i") << path_argument(palette_path) << QStringLiteral("-lavfi")
         << QStringLiteral("[%1]%2[frames];[frames][1:v]%3")
                .arg(video_input(plan), detail::gif_frames_filter(plan),
                     detail::gif_map_filter(opts))
         << QStringLiteral("-loop") << QStringLiteral("0") << path_argument(output_path);
    return args;
}

QStringList build_gif_single_run_args(const QString& input_path, const QString& output_path,
                                      const GifPlan& plan, const QString& progress_file) {
    const GifOptions& opts = plan.options;
    QStringList args = gif_input_args(input_path, opts, progress_file);
    // All three helpers get the same route; a mixture would pair per-frame palettes with a mapping
    // that expects one for the whole stretch.
    args << QStringLiteral("-lavfi")
         << QStringLiteral("[%1]%2,split[frames][all];[all]%3[palette];[frames][palette]%4")
                .arg(video_input(plan), detail::gif_frames_filter(plan, GifPaletteRoute::PerFrame),
                     detail::gif_palette_filter(opts, GifPaletteRoute::PerFrame),
                     detail::gif_map_filter(opts, GifPaletteRoute::PerFrame))
         << QStringLiteral("-loop") << QStringLiteral("0") << path_argument(output_path);
    return args;
}

QStringList build_gif_motion_args(const QString& input_path, const QString& report_path,
                                  const GifPlan& plan, const QString& progress_file) {
    const GifOptions& opts = plan.options;
    GifOptions sample = opts;
    // duration_sec counts only when a length is set. A stretch of 2 seconds is sampled whole, one
    // of 10 seconds for 3, and one without a length for 3. The start is kept, so the sample opens
    // where the GIF does.
    sample.duration_sec = gif_has_length(opts) ? std::min(opts.duration_sec, GIF_MOTION_SAMPLE_SEC)
                                               : GIF_MOTION_SAMPLE_SEC;
    QStringList args = gif_input_args(input_path, sample, progress_file);
    // Two copies of the frames. One in grey, each frame's difference from the one before. The
    // other's skin tones as a mask, 255 where both chroma planes lie in the skin tones' bounds:
    // each plane's bounds as a table, then the two masks multiplied. The mask becomes the
    // difference's chroma, so that blackframe counts the unchanged pixels in the grey and
    // signalstats reports the mask's average (UAVG, 255 times the share) on the same frame.
    const QString frames = detail::gif_frames_filter(plan);
    // amount=0 makes blackframe report every frame, including those where nearly everything moved.
    // It counts levels below its threshold, so 2 + 1 = 3 takes differences of 0, 1 and 2 as
    // unchanged. Both copies pass through the same sizing, which mergeplanes needs to join their
    // planes. The placeholders are filled by one arg call, so a percent sign and digit in the
    // report path is not taken for a placeholder.
    args << QStringLiteral("-filter_complex")
         << QStringLiteral("[%8]split[look][tones];"
                           "[look]%1,format=gray,tblend=all_mode=difference[changes];"
                           "[tones]%1,format=yuv444p,"
                           "lutyuv=u='255*between(val,%2,%3)':v='255*between(val,%4,%5)',"
                           "extractplanes=u+v[cb][cr];[cb][cr]blend=all_mode=multiply[skin];"
                           "[changes][skin]mergeplanes=0x001010:yuv444p,"
                           "blackframe=amount=0:threshold=%6,signalstats,"
                           "metadata=mode=print:file=%7")
                .arg(frames, QString::number(GIF_SKIN_CB_MIN), QString::number(GIF_SKIN_CB_MAX),
                     QString::number(GIF_SKIN_CR_MIN), QString::number(GIF_SKIN_CR_MAX),
                     QString::number(GIF_UNCHANGED_LEVEL_MAX + 1),
                     detail::filter_graph_path(report_path), video_input(plan))
         << QStringLiteral("-f") << QStringLiteral("null") << QStringLiteral("-");
    return args;
}

QStringList build_gif_optimiser_args(const QString& optimiser_path, const QString& mapped_path,
                                     const QString& output_path, const GifOptions& opts,
                                     GifPaletteRoute route, const QStringList& version_options) {
    return QStringList{optimiser_path} + detail::gif_optimiser_options(opts, route) +
           version_options +
           QStringList{QStringLiteral("-o"), path_argument(output_path),
                       path_argument(mapped_path)};
}

// The route reaches only the optimiser's options. Palette and Map always build with the shared
// filters and OneRun with the per-frame ones, so the caller has to pick passes that suit the
// route.
QStringList gif_pass_args(const GifPlan& plan, GifPass pass, GifPaletteRoute route,
                          const GifPassFiles& files, const OptimiserCall& optimiser) {
    switch (pass) {
    case GifPass::Palette:
        return build_gif_palette_args(files.input, files.palette, plan, files.progress);
    case GifPass::Map:
        return build_gif_map_args(files.input, files.palette, files.mapped, plan, files.progress);
    case GifPass::OneRun:
        return build_gif_single_run_args(files.input, files.mapped, plan, files.progress);
    case GifPass::Optimise:
        break;
    }
    // Optimise leaves the switch to arrive here, and so would a pass added to GifPass without a
    // case of its own.
    return build_gif_optimiser_args(optimiser.path, files.mapped, files.output, plan.options, route,
                                    optimiser.version_options);
}

// Has to agree with the output each pass is given in gif_pass_args: a change to one switch needs
// the same change in the other.
QString gif_pass_output(GifPass pass, const GifPassFiles& files) {
    switch (pass) {
    case GifPass::Palette:
        return files.palette;
    case GifPass::Map:
    case GifPass::OneRun:
        return files.mapped;
    case GifPass::Optimise:
        break;
    }
    return files.output;
}

} // namespace quarnel::engine
