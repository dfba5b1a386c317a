#include "engine/fit/gif_fit_job.h"

#include "engine/fit/fit_run.h"
#include "engine/fit/gif_fit_passes.h"
#include "engine/fit/gif_fit_plan.h"
#include "engine/fit/gif_fit_samples.h"
#include "engine/fit/video_fit_job.h"
#include "engine/gif/gif_job.h"
#include "engine/jobs/pass.h"
#include "engine/media/output_naming.h"
#include "engine/media/path_utils.h"
#include "engine/media/size_limit.h"
#include "engine/tools/command_head.h"
#include "engine/tools/temp_file.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

namespace quarnel::engine::detail {

namespace {

// A GIF aims at this share of the limit: its size follows the settings only roughly.
constexpr double GIF_TARGET_SHARE = 0.95;
// How many sample GIFs the search may make.
constexpr int MAX_ESTIMATES = 8;
// A sampled estimate within these shares of the target is close enough to make the whole GIF.
constexpr double ESTIMATE_SLACK = 1.03;
constexpr double ESTIMATE_SHORTFALL = 0.97;
// Within these shares of the target, once two estimates have taught the model, its step is
// taken without an estimate of its own: the samples miss the whole GIF by more than so short a
// step of the model does, and the whole GIF is measured anyway.
constexpr double MODEL_STEP_SLACK = 1.15;
constexpr double MODEL_STEP_SHORTFALL = 0.85;
// A whole GIF filling less than this share of the limit is made once more, wider.
constexpr double LEAST_FILL = 0.90;
// How a picture's area follows its width.
constexpr double AREA_POWER = 2.0;
// The bar: the samples and their GIFs, then the whole GIF (palette, then frames).
constexpr double SAMPLE_PASS_END = 4.0;
constexpr double ESTIMATES_END = 20.0;
constexpr double FINAL_PALETTE_SHARE = 0.5;

class GifFit : public FitRun {
public:
    GifFit(JobRun& run, const JobFiles& files, const GifPlan& plan)
        : FitRun(run, files, plan.options.size_limit.value_or(GIF_FIT_DEFAULT_BYTES)), plan_(plan),
          opts_(plan.options) {}

    void run() {
        if (!plan()) {
            return;
        }
        begin_estimate(text(FitText::PassGifSamples));
        const TempFile samples_file(QStringLiteral("kxfit_"), QStringLiteral(".mkv"));
        samples_path_ = samples_file.path();
        if (!make_samples()) {
            return;
        }
        const std::optional<GifFitSettings> settings = search();
        if (!settings) {
            return;
        }
        plan_passes(1);
        make_whole(*settings);
    }

private:
    bool plan() {
        const std::optional<MediaFacts> facts = clip_facts();
        if (!facts) {
            return false;
        }
        target_ = GIF_TARGET_SHARE * static_cast<double>(limit_);
        const std::optional<double> stretch = gif_stretch_seconds(opts_, facts->seconds);
        if (!stretch || *stretch <= 0.0) {
            fail(text(FitText::LengthUnknown, size_limit_text(limit_)));
            return false;
        }
        stretch_ = *stretch;
        run_.length(stretch_);
        int width = gif_output_width(opts_);
        input_frame_ = facts->frame;
        // A fit never makes the picture wider than the clip's.
        if (facts->frame && facts->frame->width > 0) {
            width = std::min(width, facts->frame->width);
        }
        chosen_ = {width, std::clamp(opts_.fps, GIF_FPS_MIN, GIF_FPS_MAX),
                   std::clamp(opts_.colors, 2, 256)};
        return true;
    }

    // The samples' frames at the chosen rate, whole, into the samples file.
    bool make_samples() {
        const double start = gif_has_start(opts_) ? opts_.start_sec : 0.0;
        samples_ = plan_gif_samples(start, stretch_, chosen_.fps);
        const TempFile progress(QStringLiteral("kxprog_"), QStringLiteral(".txt"));
        PassPlan plan;
        plan.argv = build_gif_sample_args(input_, samples_path_, samples_,
                                          gif_samples_width(chosen_.width, clip_width()),
                                          progress.path(), plan_.video_stream, plan_.tone_map);
        plan.input_path = input_;
        plan.output_path = samples_path_;
        plan.progress_to = SAMPLE_PASS_END;
        plan.last = false;
        const double sampled = samples_.seconds();
        plan.effective_duration = [sampled](double) { return sampled; };
        plan.announce_length = false;
        run_.log(LogText::Encode, plan.argv.mid(1).join(QLatin1Char(' ')));
        bar_ = SAMPLE_PASS_END;
        return run_pass(plan, progress.path(), run_);
    }

    int clip_width() const { return input_frame_ ? input_frame_->width : 0; }

    // The plan at the fit's own settings: its width, never wider than the clip's, its rate and
    // its colours.
    GifPlan plan_for(const GifFitSettings& settings) const {
        GifPlan plan = plan_;
        plan.options.goal = Goal::Optimal;
        plan.options.width_px = settings.width;
        plan.options.never_enlarge = false;
        plan.options.fps = settings.fps;
        plan.options.colors = settings.colors;
        return plan;
    }

    // The whole stretch's GIF size at these settings, judged from a GIF of the samples.
    std::optional<double> estimate(const GifFitSettings& settings) {
        // The samples file is the stretch already: its own first video stream, whole.
        GifOptions opts = plan_for(settings).options;
        opts.start_sec = 0.0;
        opts.duration_sec = 0.0;
        const TempFile gif(QStringLiteral("kxfit_"), QStringLiteral(".gif"));
        const double step = (ESTIMATES_END - SAMPLE_PASS_END) / MAX_ESTIMATES;
        const double from = bar_;
        bar_ += step;
        if (!make_samples_gif(run_, samples_path_, gif.path(), opts, from, bar_,
                              samples_.seconds())) {
            return std::nullopt;
        }
        const double bytes = whole_bytes_from(gif.path(), settings.fps);
        seen_.push_back({settings, bytes});
        const SizeBesideLimit shown = size_beside_limit(static_cast<qint64>(bytes), limit_);
        log(text(FitText::GifEstimate, shown.size, shown.limit, QString::number(settings.width),
                 QString::number(settings.fps), QString::number(settings.colors)));
        return bytes;
    }

    // The whole GIF's size from its samples' GIF, the lead-in frames left out; should the GIF
    // not read, its size scaled to the stretch, which can only overstate.
    double whole_bytes_from(const QString& samples_gif, int fps) const {
        const std::optional<GifLayout> layout = read_gif_layout_file(samples_gif);
        const std::optional<double> bytes =
            layout ? whole_gif_bytes(*layout, samples_.timing(), stretch_ * fps) : std::nullopt;
        return bytes
                   ? *bytes
                   : static_cast<double>(file_size_of(samples_gif)) * stretch_ / samples_.seconds();
    }

    // Learns how the size follows the setting that moved between two estimates, from every
    // estimate that differs from the newest in that setting alone.
    void learn(const GifFitSettings& a, const GifFitSettings& b) {
        std::vector<SizeAt> sizes;
        const bool width_moved = a.width != b.width;
        if (!width_moved && a.fps == b.fps) {
            return;
        }
        for (const auto& [settings, bytes] : seen_) {
            if (settings.colors != b.colors) {
                continue;
            }
            if (width_moved && settings.fps == b.fps) {
                sizes.push_back({static_cast<double>(settings.width), bytes});
            } else if (!width_moved && settings.width == b.width) {
                sizes.push_back({static_cast<double>(settings.fps), bytes});
            }
        }
        double& power = width_moved ? model_.width_power : model_.fps_power;
        power = fitted_power(sizes, power);
    }

    // Whether a sampled estimate is near enough the target for the whole GIF to be made.
    bool near_target(double bytes) const {
        return bytes <= ESTIMATE_SLACK * target_ && bytes >= ESTIMATE_SHORTFALL * target_;
    }

    // Whether the model, taught by at least two estimates, may take the step from one this close
    // to the target without another.
    bool model_step_will_do(double bytes) const {
        return seen_.size() >= 2 && bytes <= MODEL_STEP_SLACK * target_ &&
               bytes >= MODEL_STEP_SHORTFALL * target_;
    }

    // The settings whose samples promise a GIF near the target, under the limit; nothing when the
    // job has ended (stopped, failed, or refused because even the smallest settings cannot fit).
    // Each estimate teaches the model how the size follows the setting that moved, so the
    // settings close in on the target from either side.
    std::optional<GifFitSettings> search() {
        GifFitSettings current = chosen_;
        std::optional<double> bytes = estimate(current);
        if (!bytes) {
            return std::nullopt;
        }
        // The fullest settings seen so far that promise to fit, should the estimates run out
        // above the target.
        std::optional<GifFitSettings> fitting;
        double fitting_bytes = 0.0;
        for (int made = 1; !near_target(*bytes); ++made) {
            if (*bytes <= ESTIMATE_SLACK * target_ && *bytes > fitting_bytes) {
                fitting = current;
                fitting_bytes = *bytes;
            }
            const GifFitSettings next =
                next_gif_settings(current, *bytes, target_, chosen_, model_);
            if (next == current && *bytes > ESTIMATE_SLACK * target_) {
                // Every setting is at its floor, and the GIF is still too large.
                const auto smallest = static_cast<qint64>(*bytes / GIF_TARGET_SHARE);
                fail(text(FitText::Impossible, size_limit_text(limit_),
                          size_limit_text(round_up_two_digits(smallest))));
                return std::nullopt;
            }
            if (next == current || made == MAX_ESTIMATES) {
                break;
            }
            if (model_step_will_do(*bytes)) {
                bar_ = ESTIMATES_END;
                return next;
            }
            const std::optional<double> next_bytes = estimate(next);
            if (!next_bytes) {
                return std::nullopt;
            }
            learn(current, next);
            current = next;
            bytes = next_bytes;
        }
        bar_ = ESTIMATES_END;
        if (*bytes > ESTIMATE_SLACK * target_ && fitting) {
            return fitting;
        }
        return current;
    }

    // The whole GIF, measured and made again smaller while it is over the limit. A GIF that fits
    // but fills less than LEAST_FILL of the limit, before any was over, is kept aside and made
    // once more, wider by what it measured; the wider one is kept only when it fits too.
    void make_whole(GifFitSettings settings) {
        qint64 smallest = 0;
        for (int extra = 0; extra <= MAX_EXTRA_TRIES; ++extra) {
            const QString what = text(FitText::PassGifWhole);
            extra == 0 ? begin_pass(what) : begin_retry(what);
            const double to = try_end(extra, bar_, 95.0);
            const GifPassSpan span{bar_, bar_ + (to - bar_) * FINAL_PALETTE_SHARE, to, false};
            bar_ = to;
            if (!whole_.make(run_, input_, output_, plan_for(settings), span)) {
                return;
            }
            const qint64 size = measured(file_size_of(output_));
            const auto bytes = static_cast<double>(size);
            if (size <= limit_) {
                const GifFitSettings wider =
                    next_gif_settings(settings, bytes, target_, chosen_, cautious_model());
                const bool thin = bytes < LEAST_FILL * static_cast<double>(limit_);
                if (!thin || aside_ || smallest > 0 || extra == MAX_EXTRA_TRIES ||
                    wider == settings || !keep_aside(settings)) {
                    deliver(settings);
                    return;
                }
                log(text(FitText::GifFuller, QString::number(wider.width)));
                settings = wider;
                continue;
            }
            QFile::remove(output_);
            smallest = smallest == 0 ? size : std::min(smallest, size);
            if (aside_ && QFile::rename(aside_->path(), output_)) {
                log(text(FitText::GifKeptThinner));
                deliver(aside_settings_);
                return;
            }
            const GifFitSettings next =
                next_gif_settings(settings, bytes, target_, chosen_, model_);
            if (next == settings) {
                break;
            }
            settings = next;
        }
        fail_missed(smallest);
    }

    // The model for a step wider from a measured GIF: the width counts at least as much as the
    // area it covers, so that the step falls short rather than over, which would cost an encode
    // thrown away.
    GifSizeModel cautious_model() const {
        GifSizeModel model = model_;
        model.width_power = std::max(model.width_power, AREA_POWER);
        return model;
    }

    // Moves the GIF that fits out of the output's place while a wider one is tried; false when
    // it stays where it is.
    bool keep_aside(const GifFitSettings& settings) {
        aside_.emplace(QStringLiteral("kxfit_"), QStringLiteral(".gif"));
        QFile::remove(aside_->path());
        if (!QFile::rename(output_, aside_->path())) {
            aside_.reset();
            return false;
        }
        aside_settings_ = settings;
        return true;
    }

    // The GIF in the output's place is the result, made at `settings`.
    void deliver(const GifFitSettings& settings) {
        note(settings == chosen_
                 ? text(FitText::FitsAsIs, size_limit_text(limit_))
                 : text(FitText::GifSettings, QString::number(settings.width),
                        QString::number(settings.fps), QString::number(settings.colors)));
        if (input_frame_) {
            made_frame(scaled_to_width(*input_frame_, settings.width));
        }
        succeed(LogText::GifDone);
    }

    const GifPlan plan_;
    const GifOptions& opts_;
    double target_ = 0.0;
    double stretch_ = 0.0;
    std::optional<FrameSize> input_frame_;
    GifFitSettings chosen_;
    GifSizeModel model_;
    // Every estimate so far, for the model to learn from.
    std::vector<std::pair<GifFitSettings, double>> seen_;
    WholeGifMaker whole_;
    GifSamples samples_;
    QString samples_path_;
    // A GIF that fitted, kept while a wider one is tried, and its settings.
    std::optional<TempFile> aside_;
    GifFitSettings aside_settings_;
};

void gif_fit_body(JobRun& run, const JobFiles& files, const GifPlan& plan) {
    if (!open_gif_job(run, files, plan, log_text(LogText::GoalFit, run.lang()))) {
        return;
    }
    GifFit(run, files, plan).run();
}

} // namespace

} // namespace quarnel::engine::detail

namespace quarnel::engine {

GifFitJob::GifFitJob(const JobFiles& files, const GifPlan& plan, const QString& lang,
                     QObject* parent)
    : Job(
          files, lang, FailureWords{},
          [files, plan](detail::JobRun& run) { detail::gif_fit_body(run, files, plan); }, parent) {}

} // namespace quarnel::engine
