#include "engine/fit/video_fit_job.h"

#include "engine/fit/fit_run.h"
#include "engine/fit/video_fit_budget.h"
#include "engine/fit/video_fit_command.h"
#include "engine/jobs/pass.h"
#include "engine/media/size_limit.h"
#include "engine/text/size_text.h"
#include "engine/tools/engine_error.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/temp_file.h"
#include "engine/video/video_command.h"
#include "engine/video/video_job.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace quarnel::engine {

namespace detail {

namespace {

// A squeezed result below this share of the limit wastes what the user allowed: one more try.
constexpr double LEAST_FILL = 0.90;
// Samples: a clip shorter than this is tried whole at the goal's quality, as a sample of
// it would cost about as much.
constexpr double SAMPLED_CLIP_MIN_SECONDS = 8.0;
// Four stretches, together an eighth of the clip, within 2 to 8 seconds in all.
constexpr int SAMPLE_COUNT = 4;
constexpr double SAMPLED_SHARE = 0.125;
constexpr double SAMPLED_SECONDS_MIN = 2.0;
constexpr double SAMPLED_SECONDS_MAX = 8.0;
// The goal is tried on the whole clip when the samples promise a result up to this share of
// the limit: near it the samples can be wrong either way, and a result that fits as the goal
// makes it is the best there is.
constexpr double GOAL_TRY_SHARE = 1.1;
// The bar: the samples, the goal's pass, the study pass, the rate pass, and the tries after.
constexpr double SAMPLE_PASS_END = 8.0;
constexpr double GOAL_PASS_SHARE = 0.45;
constexpr double STUDY_PASS_SHARE = 0.25;
constexpr double RATE_PASS_END = 94.0;

// The job as it goes: what it measured, what it tells the user, how far the bar has come.
class VideoFit : public FitRun {
public:
    VideoFit(JobRun& run, const JobFiles& files, const VideoPlan& plan, const SizeMeasure& measure)
        : FitRun(run, files, plan.options.size_limit.value_or(VIDEO_FIT_DEFAULT_BYTES)),
          plan_(plan), measure_(measure) {}

    void run() {
        if (!plan()) {
            return;
        }
        make_stats_folder();
        const bool two_pass = fit_uses_two_pass(plan_.options.encoder);
        bool try_goal = true;
        if (seconds_ >= SAMPLED_CLIP_MIN_SECONDS) {
            const std::optional<bool> promising = samples_promise_fit();
            if (!promising) {
                return;
            }
            try_goal = *promising;
        }
        if (smallest_limit_) {
            // Below the bits a picture of this size usually needs: only a clip whose goal encode
            // fits already (a still, quiet recording) can be made, and no squeeze would help.
            plan_passes(1);
            if (try_goal && goal_pass()) {
                return;
            }
            if (restore_within_limit()) {
                made_frame_at(within_limit_frame_);
                succeed_fitted(within_limit_bytes_);
                return;
            }
            refuse_as_impossible();
            return;
        }
        // The samples have decided whether the goal is tried: the plan is known now.
        plan_passes((try_goal ? 1 : 0) + (two_pass ? 2 : 1));
        if (try_goal && goal_pass()) {
            return;
        }
        squeeze(two_pass);
    }

private:
    // Works out the budget; false when the job has ended (a refusal, a stop).
    bool plan() {
        const std::optional<MediaFacts> facts = clip_facts();
        if (!facts) {
            return false;
        }
        const QString limit_text = size_limit_text(limit_);
        if (!facts->seconds) {
            fail(text(FitText::LengthUnknown, limit_text));
            return false;
        }
        seconds_ = *facts->seconds;
        input_frame_ = facts->frame;
        run_.length(seconds_);
        const qint64 input_bytes = QFileInfo(input_).size();
        if (input_bytes > 0 && input_bytes < limit_) {
            // Fitting never makes a file bigger than the one it came from.
            target_ = input_bytes;
        } else {
            target_ = limit_;
        }
        VideoFitRequest request{target_,
                                seconds_,
                                facts->frame.value_or(FrameSize{}),
                                facts->average_fps.value_or(FIT_ASSUMED_FPS),
                                facts->has_audio,
                                plan_.options.audio_kbps,
                                facts->sound_ceiling_kbps(),
                                plan_.options.resolution,
                                plan_.options.encoder};
        budget_ = video_fit_budget(request);
        has_audio_ = facts->has_audio;
        sound_ceiling_kbps_ = facts->sound_ceiling_kbps();
        // Whether the clip can fit is a matter of the limit; the clip's own size only keeps a
        // squeezed result from growing past it.
        request.limit_bytes = limit_;
        const VideoFitBudget at_limit = video_fit_budget(request);
        log(text(FitText::Plan, limit_text, QString::number(budget_.video_kbps),
                 QString::number(budget_.audio_kbps),
                 fit_resolution_label(budget_.resolution, run_.lang())));
        if (!at_limit.possible) {
            smallest_limit_ = at_limit.smallest_limit_bytes;
        }
        return true;
    }

    void refuse_as_impossible() {
        fail(text(FitText::Impossible, size_limit_text(limit_), size_limit_text(*smallest_limit_)));
    }

    // The rate statistics live in a folder of the job's own, gone with the job however it ends.
    void make_stats_folder() {
        const std::optional<QString> folder = temp_folder();
        stats_dir_.emplace(
            QDir(folder.value_or(QDir::tempPath())).filePath(QStringLiteral("kxfit_XXXXXX")));
        if (!stats_dir_->isValid()) {
            throw TempFileError(QStringLiteral("no folder for the rate statistics"));
        }
        stats_path_ = QDir(stats_dir_->path()).filePath(QStringLiteral("pass"));
    }

    // The fit picks its own picture size, never larger than the input's: the resolution it
    // chose is the width it makes. A pass at a rate gives the sound what the budget allows.
    VideoPlan plan_at(Resolution resolution, int audio_kbps) const {
        VideoPlan plan = plan_.at_resolution(resolution);
        plan.options.audio_kbps = audio_kbps;
        return plan;
    }

    // Runs one ffmpeg encode of the whole clip over [from, to] of the bar; the first of them
    // announces the clip's length in the log. A rate pass by statistics that turn out not to
    // match its frames ends as recoverable; any other failure ends the job.
    PassEnd run_ffmpeg(const VideoPlan& video, const RateControl& rate, double from, double to) {
        const TempFile progress(QStringLiteral("kxprog_"), QStringLiteral(".txt"));
        PassPlan plan;
        plan.argv = video_args(video, input_, output_, progress.path(), fit_pass(rate));
        plan.input_path = input_;
        const bool study = rate.kind == RateControl::Kind::Study;
        plan.output_path = study ? QString() : output_;
        plan.writes_output = !study;
        plan.progress_from = from;
        plan.progress_to = to;
        plan.last = false;
        plan.announce_length = !length_announced_;
        length_announced_ = true;
        if (rate.kind == RateControl::Kind::ByStats) {
            plan.recoverable = [encoder = video.options.encoder](const QString& diagnostics,
                                                                 qint64 code) {
                return two_pass_stats_mismatch(diagnostics, code, encoder);
            };
        }
        run_.log(LogText::Encode, plan.argv.mid(1).join(QLatin1Char(' ')));
        return run_pass_to_end(plan, progress.path(), run_);
    }

    // One encode that cannot be recovered from; false when the job has ended.
    bool encode(const VideoPlan& video, const RateControl& rate, double from, double to) {
        return run_ffmpeg(video, rate, from, to).kind == PassEnd::Kind::Succeeded;
    }

    // One encode at a rate, by the statistics while they match the picture; false when the job
    // has ended.
    bool rate_pass(const VideoPlan& video, int kbps, double from, double to) {
        const RateControl rate =
            stats_usable_ ? RateControl::by_stats(kbps, stats_path_) : RateControl::capped(kbps);
        const PassEnd end = run_ffmpeg(video, rate, from, to);
        if (end.kind != PassEnd::Kind::Recoverable) {
            return end.kind == PassEnd::Kind::Succeeded;
        }
        // Statistics of other frames would fail every pass that reads them: this encode and
        // the ones after it do without.
        stats_usable_ = false;
        log(text(FitText::OnePassFallback));
        return encode(video, RateControl::capped(kbps), end.reached, to);
    }

    // Encodes samples of the clip at the goal's quality: whether the whole clip looks likely to
    // fit as the goal makes it. Nothing when the job has ended.
    std::optional<bool> samples_promise_fit() {
        begin_estimate(text(FitText::PassSample));
        const double sampled =
            std::clamp(seconds_ * SAMPLED_SHARE, SAMPLED_SECONDS_MIN, SAMPLED_SECONDS_MAX);
        const ClipSamples samples =
            spread_samples(0.0, seconds_, SAMPLE_COUNT, sampled / SAMPLE_COUNT);
        const double sampled_seconds = samples.seconds();
        const TempFile sample(QStringLiteral("kxfit_"), QStringLiteral(".mkv"));
        const TempFile progress(QStringLiteral("kxprog_"), QStringLiteral(".txt"));
        PassPlan plan;
        plan.argv = video_sample_args(plan_at(budget_.capped_resolution, plan_.options.audio_kbps),
                                      input_, samples, {false, progress.path(), sample.path()});
        plan.input_path = input_;
        plan.output_path = sample.path();
        plan.progress_to = SAMPLE_PASS_END;
        plan.last = false;
        plan.effective_duration = [sampled_seconds](double) { return sampled_seconds; };
        plan.announce_length = false;
        run_.log(LogText::Encode, plan.argv.mid(1).join(QLatin1Char(' ')));
        if (!run_pass(plan, progress.path(), run_)) {
            return std::nullopt;
        }
        bar_ = SAMPLE_PASS_END;
        const double video =
            static_cast<double>(file_size_of(sample.path())) * seconds_ / sampled_seconds;
        const double audio = has_audio_
                                 ? sound_cost_kbps(plan_.options.audio_kbps, sound_ceiling_kbps_) *
                                       1000.0 / 8.0 * seconds_
                                 : 0.0;
        const auto estimate = static_cast<qint64>(video + audio);
        const SizeBesideLimit shown = size_beside_limit(estimate, limit_);
        log(text(FitText::Estimate, shown.size, shown.limit));
        return estimate <= GOAL_TRY_SHARE * static_cast<double>(target_);
    }

    // The goal's own encode; true when the job has ended (it fits, or a failure or stop).
    bool goal_pass() {
        begin_pass(text(FitText::PassGoal));
        const double to = bar_ + (100.0 - bar_) * GOAL_PASS_SHARE;
        if (!encode(plan_at(budget_.capped_resolution, plan_.options.audio_kbps),
                    RateControl::quality(), bar_, to)) {
            return true;
        }
        bar_ = to;
        const qint64 size = measured(measure_(output_));
        if (size <= target_) {
            note(text(FitText::FitsAsIs, size_limit_text(limit_)));
            made_frame_at(budget_.capped_resolution);
            succeed_fitted(size);
            return true;
        }
        keep_within_limit(size, budget_.capped_resolution);
        return false;
    }

    // The picture a resolution of the fit makes of the clip, named as the notes name it: its
    // size, which "360p" is not for every clip.
    QString picture_at(Resolution resolution) const {
        return input_frame_ ? frame_text(video_output_frame(*input_frame_, resolution, true))
                            : fit_resolution_label(resolution, run_.lang());
    }

    void made_frame_at(Resolution resolution) {
        if (input_frame_) {
            made_frame(video_output_frame(*input_frame_, resolution, true));
        }
    }

    void note_what_gives_way() {
        if (budget_.resolution != budget_.capped_resolution) {
            note(text(FitText::ResolutionLower, picture_at(budget_.capped_resolution),
                      picture_at(budget_.resolution), size_limit_text(limit_)));
        }
        const int chosen_kbps = plan_.options.audio_kbps;
        if (budget_.audio_kbps != chosen_kbps && has_audio_) {
            note(text(FitText::AudioLower, QString::number(chosen_kbps),
                      QString::number(budget_.audio_kbps)));
        }
    }

    // The rate-controlled encodes at the budget, measured and tried again while they miss.
    void squeeze(bool two_pass) {
        note_what_gives_way();
        made_frame_at(budget_.resolution);
        const VideoPlan video = plan_at(budget_.resolution, budget_.audio_kbps);
        double from = bar_;
        // The rate statistics come from a quick pass over the picture as it will be encoded.
        if (two_pass) {
            begin_pass(text(FitText::PassStudy));
            const double to = from + (RATE_PASS_END - from) * STUDY_PASS_SHARE;
            if (!encode(video, RateControl::study(budget_.video_kbps, stats_path_), from, to)) {
                return;
            }
            from = to;
        }
        stats_usable_ = two_pass;
        int kbps = budget_.video_kbps;
        const auto audio_bytes =
            static_cast<qint64>(budget_.audio_cost_kbps * 1000.0 / 8.0 * seconds_);
        qint64 smallest = 0;
        for (int extra = 0; extra <= MAX_EXTRA_TRIES; ++extra) {
            const QString what = text(FitText::PassRate, QString::number(kbps));
            extra == 0 ? begin_pass(what) : begin_retry(what);
            const double to = try_end(extra, from, RATE_PASS_END);
            if (!rate_pass(video, kbps, from, to)) {
                return;
            }
            from = to;
            const qint64 size = measured(measure_(output_));
            smallest = smallest == 0 ? size : std::min(smallest, size);
            const bool over = size > target_;
            const bool thin = size < static_cast<qint64>(LEAST_FILL * target_);
            if (!over && (!thin || extra == MAX_EXTRA_TRIES)) {
                succeed_fitted(size);
                return;
            }
            if (extra < MAX_EXTRA_TRIES) {
                kbps = next_video_kbps(kbps, size, target_, audio_bytes);
                if (!over) {
                    // A thin result that fitted is kept aside until a fuller one fits too.
                    keep_aside();
                }
            }
            if (over) {
                keep_within_limit(size, budget_.resolution);
            }
        }
        if (restore_aside()) {
            succeed_fitted(measured(measure_(output_)));
            return;
        }
        if (restore_within_limit()) {
            made_frame_at(within_limit_frame_);
            succeed_fitted(within_limit_bytes_);
            return;
        }
        fail_missed(smallest);
    }

    // The fit aims under the clip's own size where the clip is under the limit already; the
    // notes say whether it got there.
    void succeed_fitted(qint64 size) {
        const qint64 clip_bytes = QFileInfo(input_).size();
        if (target_ < limit_) {
            note(size <= clip_bytes
                     ? text(FitText::UnderInput, size_text(clip_bytes))
                     : text(FitText::OverInput, size_text(clip_bytes), size_limit_text(limit_)));
        }
        succeed(LogText::VideoDone);
    }

    // A result over the clip's own size but within the limit is what the user asked for: the
    // smallest such is kept for when no try gets under the clip (a small clip that no rate makes
    // smaller). Anything else is removed.
    void keep_within_limit(qint64 size, Resolution made_at) {
        if (size > limit_ || (within_limit_ && within_limit_bytes_ <= size)) {
            QFile::remove(output_);
            return;
        }
        within_limit_.reset();
        within_limit_.emplace(QStringLiteral("kxfit_"), QStringLiteral(".within"));
        QFile::remove(within_limit_->path());
        if (QFile::rename(output_, within_limit_->path())) {
            within_limit_bytes_ = size;
            within_limit_frame_ = made_at;
        } else {
            within_limit_.reset();
            QFile::remove(output_);
        }
    }

    bool restore_within_limit() {
        if (!within_limit_ || !QFileInfo(within_limit_->path()).isFile() ||
            QFileInfo::exists(output_)) {
            return false;
        }
        return QFile::rename(within_limit_->path(), output_);
    }

    void keep_aside() {
        aside_.reset();
        aside_.emplace(QStringLiteral("kxfit_"), QStringLiteral(".keep"));
        QFile::remove(aside_->path());
        if (!QFile::rename(output_, aside_->path())) {
            aside_.reset();
        }
    }

    bool restore_aside() {
        if (!aside_ || !QFileInfo(aside_->path()).isFile() || QFileInfo::exists(output_)) {
            return false;
        }
        return QFile::rename(aside_->path(), output_);
    }

    const VideoPlan plan_;
    const SizeMeasure& measure_;
    VideoFitBudget budget_;
    qint64 target_ = 0;
    double seconds_ = 0.0;
    std::optional<FrameSize> input_frame_;
    bool has_audio_ = false;
    std::optional<double> sound_ceiling_kbps_;
    // The smallest limit the budget finds room in, when the limit is below it.
    std::optional<qint64> smallest_limit_;
    bool length_announced_ = false;
    // Whether the rate passes read the study pass's statistics: until they turn out not to
    // match the picture.
    bool stats_usable_ = false;
    std::optional<QTemporaryDir> stats_dir_;
    QString stats_path_;
    std::optional<TempFile> aside_;
    std::optional<TempFile> within_limit_;
    qint64 within_limit_bytes_ = 0;
    Resolution within_limit_frame_ = Resolution::Original;
};

void video_fit_body(JobRun& run, const JobFiles& files, const VideoPlan& plan,
                    const SizeMeasure& measure) {
    if (!open_video_job(run, files, plan, log_text(LogText::GoalFit, run.lang()))) {
        return;
    }
    run.log(fit_notes(plan.options.encoder, run.lang()));
    run.enter_guard();
    VideoFit(run, files, plan, measure).run();
}

} // namespace

qint64 file_size_of(const QString& path) {
    return QFileInfo(path).size();
}

QStringList fit_notes(Encoder encoder, const QString& lang) {
    switch (family_of(encoder)) {
    case EncoderFamily::VideoToolbox:
        return {log_text(LogText::NoteVtbEngine, lang), log_text(LogText::NoteVtbResize, lang),
                log_text(LogText::NoteFitCapped, lang)};
    case EncoderFamily::Nvenc:
        return {log_text(LogText::NoteFitCapped, lang)};
    case EncoderFamily::Processor:
        break;
    }
    return {log_text(LogText::NoteFitTwoPass, lang)};
}

} // namespace detail

VideoFitJob::VideoFitJob(const JobFiles& files, const VideoPlan& plan, const QString& lang,
                         QObject* parent)
    : VideoFitJob(files, plan, lang, detail::file_size_of, parent) {}

VideoFitJob::VideoFitJob(const JobFiles& files, const VideoPlan& plan, const QString& lang,
                         SizeMeasure measure, QObject* parent)
    : Job(
          files, lang, video_failure_words(plan.options.encoder),
          [files, plan, measure = std::move(measure)](detail::JobRun& run) {
              detail::video_fit_body(run, files, plan, measure);
          },
          parent) {}

} // namespace quarnel::engine
