/*
 * Turns a size limit into a sound bitrate, a video bitrate and a picture size, and corrects the
 * video bitrate once an encode has been measured. Sound is settled first, because the picture gets
 * what is left; the largest candidate size with enough bits per pixel is then taken. Whether the
 * limit can be met at all is judged at the smallest candidate, whichever size was chosen. The
 * functions keep no state between calls.
 */
#include "engine/fit/video_fit_budget.h"

#include "engine/media/size_limit.h"
#include "engine/text/fit_texts.h"
#include "engine/tools/media_facts.h"
#include <QList>

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

namespace {

// The sizes a fit may step down through, largest first.
constexpr Resolution STEP_DOWN_ORDER[] = {Resolution::P1080, Resolution::P720, Resolution::P480,
                                          Resolution::P360};

// Never ask for fewer bits than this; below it no encoder makes a picture.
constexpr int LEAST_VIDEO_KBPS = 16;

double pixels_per_second(const FrameSize& frame, double fps) {
    return static_cast<double>(frame.width) * frame.height * fps;
}

// A fit never enlarges: each resolution bounds the picture's longer side.
FrameSize fit_frame(const FrameSize& input, Resolution resolution) {
    return video_output_frame(input, resolution, true);
}

// The capped resolution, then every smaller step, for the bits to choose from.
QList<Resolution> candidates(Resolution capped, const FrameSize& input) {
    // The capped size is put in first, so the list is never empty and its last entry can be read
    // without a check.
    QList<Resolution> list{capped};
    const int capped_width = fit_frame(input, capped).width;
    for (const Resolution resolution : STEP_DOWN_ORDER) {
        if (fit_frame(input, resolution).width < capped_width) {
            list << resolution;
        }
    }
    return list;
}

int audio_kbps_for(const VideoFitRequest& request, double budget_bits) {
    if (!request.has_audio) {
        return 0;
    }
    const auto share = [&](int kbps) {
        return sound_cost_kbps(kbps, request.sound_ceiling_kbps) * 1000.0 * request.seconds /
               budget_bits;
    };
    if (share(request.audio_kbps) <= FIT_AUDIO_SHARE_MAX) {
        return request.audio_kbps;
    }
    // Steps above the user's choice are passed over, so sound is never raised. Where sound costs
    // its nominal rate, 180 seconds under 10,000,000 bytes have 76,800,000 bits: 128 kbps takes 30
    // percent, 96 kbps 22.5, so 96 is taken.
    for (const int kbps : FIT_AUDIO_STEPS_KBPS) {
        if (kbps <= request.audio_kbps && share(kbps) <= FIT_AUDIO_SHARE_MAX) {
            return kbps;
        }
    }
    // No step is within the share: the floor is used even so, or the user's choice when that is
    // lower still.
    return std::min(request.audio_kbps, FIT_AUDIO_STEPS_KBPS[std::size(FIT_AUDIO_STEPS_KBPS) - 1]);
}

} // namespace

Resolution resolution_within(Resolution resolution, const FrameSize& input) {
    // Without a target width or a known clip size there are no pictures to compare.
    if (!target_width(resolution) || input.width <= 0 || input.height <= 0) {
        return resolution;
    }
    // A resolution that leaves the clip's picture as it is, is the clip's own.
    return fit_frame(input, resolution) == fit_frame(input, Resolution::Original)
               ? Resolution::Original
               : resolution;
}

VideoFitBudget video_fit_budget(const VideoFitRequest& request) {
    VideoFitBudget budget;
    budget.capped_resolution = resolution_within(request.resolution, request.frame);
    const double fps = request.fps > 0.0 ? request.fps : FIT_ASSUMED_FPS;
    const double budget_bits = static_cast<double>(request.limit_bytes) * 8.0 * FIT_TARGET_SHARE;
    budget.audio_kbps = audio_kbps_for(request, budget_bits);
    budget.audio_cost_kbps =
        request.has_audio ? sound_cost_kbps(budget.audio_kbps, request.sound_ceiling_kbps) : 0.0;
    // The length must be above zero, as it divides here. Sound alone can cost more than the
    // budget, hence the lower bound of 0. In the 180 second example, 426,667 less 96,000 leaves
    // 330,667 bits per second, kept as 330 kbps.
    const double video_bps =
        std::max(0.0, budget_bits / request.seconds - budget.audio_cost_kbps * 1000.0);
    budget.video_kbps = static_cast<int>(video_bps / 1000.0);

    const QList<Resolution> sizes = candidates(budget.capped_resolution, request.frame);
    const double share = codec_bits_share(codec_of(request.encoder));
    // Stands when no size reaches the good threshold; the check against the least rate below then
    // decides whether it is possible.
    budget.resolution = sizes.last();
    for (const Resolution resolution : sizes) {
        const double bpp = video_bps / pixels_per_second(fit_frame(request.frame, resolution), fps);
        // At a codec share of 1, 1280x720 at 30 fps needs 27,648,000 * 0.05 = 1,382,400 bits per
        // second.
        if (bpp >= FIT_GOOD_BITS_PER_PIXEL * share) {
            budget.resolution = resolution;
            break;
        }
    }
    const double least_bps =
        std::max(LEAST_VIDEO_KBPS * 1000.0,
                 FIT_LEAST_BITS_PER_PIXEL * share *
                     pixels_per_second(fit_frame(request.frame, sizes.last()), fps));
    if (video_bps < least_bps) {
        budget.possible = false;
        // Taken at the lowest sound step rather than budget.audio_kbps, so that the limit named is
        // the smallest that could do.
        const double least_audio =
            request.has_audio
                ? sound_cost_kbps(
                      std::min(request.audio_kbps,
                               FIT_AUDIO_STEPS_KBPS[std::size(FIT_AUDIO_STEPS_KBPS) - 1]),
                      request.sound_ceiling_kbps)
                : 0.0;
        const double least_bits = (least_bps + least_audio * 1000.0) * request.seconds;
        // Dividing by the target share undoes its use in budget_bits. For 60 seconds at 82,944
        // video and 32,000 sound bits per second, 6,896,640 bits become 898,000 bytes before
        // rounding.
        budget.smallest_limit_bytes =
            round_up_two_digits(static_cast<qint64>(least_bits / 8.0 / FIT_TARGET_SHARE));
    }
    return budget;
}

// Sound is taken as fixed and subtracted from both sizes, so only the picture's bytes scale, up as
// well as down. At 1000 kbps, 12,000,000 bytes measured against a limit of 10,000,000 with
// 1,000,000 of sound give 1000 * 8,600,000 / 11,000,000, cut to 781.
int next_video_kbps(int kbps, qint64 measured_bytes, qint64 limit_bytes, qint64 audio_bytes) {
    const double target_video =
        FIT_TARGET_SHARE * static_cast<double>(limit_bytes) - static_cast<double>(audio_bytes);
    // At least 1, since the sound estimate may reach or pass the measured size and this divides
    // below.
    const double measured_video = std::max(1.0, static_cast<double>(measured_bytes - audio_bytes));
    const double scaled = kbps * std::max(0.0, target_video) / measured_video;
    return std::max(LEAST_VIDEO_KBPS, static_cast<int>(scaled));
}

QString fit_resolution_label(Resolution resolution, const QString& lang) {
    if (resolution == Resolution::Original) {
        return fit_text(FitText::OriginalSize, lang);
    }
    return resolution_tag(resolution);
}

} // namespace quarnel::engine
