#include "engine/gif/gif_command.h"

#include "engine/media/clip_samples.h"
#include "engine/media/path_utils.h"
#include "engine/tools/command_head.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace quarnel::engine {

namespace detail {

GifGoalSettings gif_goal_settings(Goal goal) {
    if (goal == Goal::Quality) {
        return {QStringLiteral("lanczos"),
                QStringLiteral("full"),
                QStringLiteral("bayer"),
                5,
                0,
                {},
                false,
                false,
                {},
                {},
                {}};
    }
    if (goal == Goal::Smallest) {
        // Chosen by measurement (bench/gif_quality.cpp: film-like, grainy, screen, panning,
        // gradient and skin-tone clips): no dither, whose noise costs the most bytes, then
        // gifsicle's light lossy pass. A still stretch keeps one palette, built from the pixels
        // that change, and maps only the changed rectangle of each frame, so the rest stays
        // transparent; -O2 keeps that transparency (-O1 rewrites the frames whole, four times
        // the bytes on a screen recording). --lossy=5: stronger levels streak gradients, weaker
        // ones save too little; on skin tones any level streaks the grain that hides the
        // palette's steps, so there -O2 alone. A stretch in motion gets a palette of each
        // frame's own, which follows drifting colours where one palette for the stretch bands
        // them; there -O1 packs as small as -O2, faster. The Gaussian scaler there smooths the
        // grain a palette per frame would spend its colours on, which keeps the tones' average
        // (SSIM after a blur +0.002 on grain) and saves a tenth of the bytes; --lossy=4 then
        // keeps the grain's own likeness. On a still stretch the softer scaler blurs gradients'
        // steps into bands.
        return {QStringLiteral("bilinear"),
                QStringLiteral("diff"),
                QStringLiteral("none"),
                0,
                0,
                {QStringLiteral("-O2"), QStringLiteral("--lossy=5")},
                true,
                true,
                {QStringLiteral("-O1"), QStringLiteral("--lossy=4")},
                QStringLiteral("gauss"),
                {QStringLiteral("-O2")}};
    }
    return {QStringLiteral("bilinear"),
            QStringLiteral("diff"),
            QStringLiteral("bayer"),
            3,
            0,
            {},
            false,
            false,
            {},
            {},
            {}};
}

namespace {

bool per_frame(const GifGoalSettings& goal, GifPaletteRoute route) {
    return goal.palette_per_frame_in_motion && route == GifPaletteRoute::PerFrame;
}

} // namespace

QString gif_frames_filter(const GifOptions& opts, GifPaletteRoute route) {
    const GifGoalSettings goal = gif_goal_settings(opts.goal);
    const int fps = std::clamp(opts.fps, GIF_FPS_MIN, GIF_FPS_MAX);
    const QString width = QString::number(gif_output_width(opts));
    const QString flags = per_frame(goal, route) && !goal.motion_scale_flags.isEmpty()
                              ? goal.motion_scale_flags
                              : goal.scale_flags;
    return QStringLiteral("fps=%1,scale=%2:-2:flags=%3")
        .arg(QString::number(fps),
             opts.never_enlarge ? QStringLiteral("'min(%1,iw)'").arg(width) : width, flags);
}

QString gif_palette_filter(const GifOptions& opts, GifPaletteRoute route) {
    const GifGoalSettings goal = gif_goal_settings(opts.goal);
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
    if (per_frame(goal, route)) {
        filter += QStringLiteral(":new=1");
    } else if (goal.map_changes_only) {
        filter += QStringLiteral(":diff_mode=rectangle");
    }
    return filter;
}

QStringList gif_optimiser_options(const GifOptions& opts, GifPaletteRoute route) {
    const GifGoalSettings goal = gif_goal_settings(opts.goal);
    if (per_frame(goal, route)) {
        return goal.motion_optimiser_options;
    }
    if (goal.palette_per_frame_in_motion && route == GifPaletteRoute::SharedSkinTones) {
        return goal.skin_tone_optimiser_options;
    }
    return goal.optimiser_options;
}

} // namespace detail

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
        changed_sum += 100.0 - it.next().captured(1).toDouble();
        ++frames;
    }
    GifRouteChoice choice;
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
    for (QRegularExpressionMatchIterator skin = skin_level.globalMatch(report); skin.hasNext();) {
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
    return escape(escape(path, u"\\':"), u"\\'[],;");
}

QString seconds_text(double seconds) {
    if (std::isnan(seconds)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(seconds)) {
        return seconds < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    // The shortest digits that read back as the same number, in scientific form:
    // "[-]d[.ddd]e(+|-)XX"; then written out around the point.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds,
                                      std::chars_format::scientific);
    const std::string_view sci(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e_pos = sci.find('e');
    const int exponent = std::stoi(std::string(sci.substr(e_pos + 1)));

    const bool negative = sci.front() == '-';
    std::string digits;
    for (const char c : sci.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    std::string text;
    if (exponent < 0) {
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto int_digits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= int_digits) {
            text = digits + std::string(int_digits - digits.size(), '0') + ".0";
        } else {
            text = digits.substr(0, int_digits) + '.' + digits.substr(int_digits);
        }
    }
    if (negative) {
        text.insert(text.begin(), '-');
    }
    return QString::fromStdString(text);
}

QString gif_seconds_arg(double seconds) {
    if (std::isnan(seconds)) {
        return seconds_text(0.0);
    }
    return seconds_text(std::clamp(seconds, -GIF_SECONDS_MAX, GIF_SECONDS_MAX));
}

} // namespace detail

int gif_output_width(const GifOptions& opts) {
    return opts.width_px > 0 ? opts.width_px : width_px(opts.width);
}

bool gif_has_start(const GifOptions& opts) {
    return opts.start_sec > GIF_SECONDS_UNSET_MAX;
}

bool gif_has_length(const GifOptions& opts) {
    return opts.duration_sec > GIF_SECONDS_UNSET_MAX;
}

std::optional<double> gif_stretch_seconds(const GifOptions& opts,
                                          std::optional<double> clip_seconds) {
    const double start = gif_has_start(opts) ? opts.start_sec : 0.0;
    if (clip_seconds && std::isfinite(*clip_seconds) && *clip_seconds > 0.0) {
        const double rest = std::max(0.0, *clip_seconds - start);
        return gif_has_length(opts) ? std::min(opts.duration_sec, rest) : rest;
    }
    if (gif_has_length(opts)) {
        return opts.duration_sec;
    }
    return std::nullopt;
}

bool gif_start_past_end(const GifOptions& opts, std::optional<double> clip_seconds) {
    return clip_seconds && plausible_duration(*clip_seconds) && opts.start_sec >= *clip_seconds;
}

std::optional<double> gif_last_frame_start(const MediaFacts& facts) {
    const std::optional<double> end = facts.picture_end ? facts.picture_end : facts.seconds;
    if (!end || !plausible_duration(*end) || !facts.fps || *facts.fps <= 0.0) {
        return std::nullopt;
    }
    // Frames begin on the rate's ticks: the last one on the last tick before the end, which a
    // length rounded up by a millisecond does not move.
    const double ticks = std::ceil((*end - FRAME_TIME_SLACK_SEC) * *facts.fps);
    return std::max(0.0, (ticks - 1.0) / *facts.fps);
}

bool gif_start_after_last_frame(const GifOptions& opts, const MediaFacts& facts) {
    const std::optional<double> last = gif_last_frame_start(facts);
    return gif_has_start(opts) && last && opts.start_sec > *last + FRAME_TIME_SLACK_SEC;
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
                .arg(video_input(plan), detail::gif_frames_filter(opts),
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
    args << QStringLiteral("-i") << path_argument(palette_path) << QStringLiteral("-lavfi")
         << QStringLiteral("[%1]%2[frames];[frames][1:v]%3")
                .arg(video_input(plan), detail::gif_frames_filter(opts),
                     detail::gif_map_filter(opts))
         << QStringLiteral("-loop") << QStringLiteral("0") << path_argument(output_path);
    return args;
}

QStringList build_gif_single_run_args(const QString& input_path, const QString& output_path,
                                      const GifPlan& plan, const QString& progress_file) {
    const GifOptions& opts = plan.options;
    QStringList args = gif_input_args(input_path, opts, progress_file);
    args << QStringLiteral("-lavfi")
         << QStringLiteral("[%1]%2,split[frames][all];[all]%3[palette];[frames][palette]%4")
                .arg(video_input(plan),
                     detail::gif_frames_filter(opts, GifPaletteRoute::PerFrame),
                     detail::gif_palette_filter(opts, GifPaletteRoute::PerFrame),
                     detail::gif_map_filter(opts, GifPaletteRoute::PerFrame))
         << QStringLiteral("-loop") << QStringLiteral("0") << path_argument(output_path);
    return args;
}

QStringList build_gif_motion_args(const QString& input_path, const QString& report_path,
                                  const GifPlan& plan, const QString& progress_file) {
    const GifOptions& opts = plan.options;
    GifOptions sample = opts;
    sample.duration_sec = gif_has_length(opts) ? std::min(opts.duration_sec, GIF_MOTION_SAMPLE_SEC)
                                               : GIF_MOTION_SAMPLE_SEC;
    QStringList args = gif_input_args(input_path, sample, progress_file);
    // Two copies of the frames. One in grey, each frame's difference from the one before. The
    // other's skin tones as a mask, 255 where both chroma planes lie in the skin tones' bounds:
    // each plane's bounds as a table, then the two masks multiplied. The mask becomes the
    // difference's chroma, so that blackframe counts the unchanged pixels in the grey and
    // signalstats reports the mask's average (UAVG, 255 times the share) on the same frame.
    const QString frames = detail::gif_frames_filter(opts);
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
    return build_gif_optimiser_args(optimiser.path, files.mapped, files.output, plan.options, route,
                                    optimiser.version_options);
}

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
