#include "engine/estimate/estimate_runs.h"

#include "engine/estimate/estimate_commands.h"
#include "engine/estimate/frame_sizes.h"
#include "engine/estimate/picture_changes.h"
#include "engine/estimate/sample_places.h"
#include "engine/tools/child_process.h"
#include "engine/tools/engine_error.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <cmath>

namespace quarnel::engine::detail {

namespace {

using namespace std::chrono_literals;

// No run of an estimate should take this long; one that does is stuck.
constexpr std::chrono::milliseconds RUN_LIMIT = 10min;
// The key frames of a clip whose picture changes are counted lie at most this far apart on
// average; farther, a count between them would miss too much.
constexpr double KEY_FRAMES_SECONDS_APART_MAX = 4.0;
// How far from its place a sample may move to a key frame: cameras and phones key every one or
// two seconds, screen recorders every few.
constexpr double KEY_FRAME_REACH = 2.5;

} // namespace

std::optional<QString> run_to_end(const QStringList& argv, const StopToken& stop) {
    const CapturedRun run = run_captured(argv, RUN_LIMIT, stop);
    if (!run.started || run.stopped || run.timed_out || run.exit_code != 0) {
        return std::nullopt;
    }
    return run.standard_output;
}

std::optional<QTemporaryDir> scratch_folder() {
    const std::optional<QString> folder = temp_folder();
    if (!folder) {
        return std::nullopt;
    }
    std::optional<QTemporaryDir> dir;
    dir.emplace(QDir(*folder).filePath(QStringLiteral("kxest_XXXXXX")));
    if (!dir->isValid()) {
        return std::nullopt;
    }
    return dir;
}

std::optional<SizeEstimate> measured(double bytes) {
    if (!std::isfinite(bytes) || bytes <= 0.0) {
        return std::nullopt;
    }
    return SizeEstimate{static_cast<qint64>(std::llround(bytes)), false, {}};
}

std::optional<int> picture_changes(const QString& input, double from, double seconds,
                                   std::optional<int> video_stream, const StopToken& stop) {
    std::optional<QTemporaryDir> scratch_dir = scratch_folder();
    if (!scratch_dir) {
        return std::nullopt;
    }
    const QString thumbnails = QDir(scratch_dir->path()).filePath(QStringLiteral("keys.gray"));
    if (!run_to_end(build_key_frame_scan_args(input, thumbnails, from, seconds, video_stream),
                    stop)) {
        return std::nullopt;
    }
    QFile file(thumbnails);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const KeyFrameChanges found = key_frame_changes(file.readAll());
    if (found.key_frames < 2 || found.key_frames < seconds / KEY_FRAMES_SECONDS_APART_MAX) {
        return std::nullopt;
    }
    return found.changes;
}

ClipSamples at_key_frames(const QString& input, const ClipSamples& samples, double from, double to,
                          std::optional<int> video_stream, const StopToken& stop) {
    const std::optional<QString> ffprobe = resolve_ffprobe_path();
    if (!ffprobe) {
        return samples;
    }
    const std::optional<QString> listing = run_to_end(
        QStringList{*ffprobe} + key_frames_near_args(input, samples, KEY_FRAME_REACH, video_stream),
        stop);
    if (!listing) {
        return samples;
    }
    QList<CodedFrame> packets = frames_from_probe_csv(*listing);
    packets.removeIf([&](const CodedFrame& p) { return p.seconds < from || p.seconds > to; });
    return samples_at_key_frames(samples, packets);
}

std::optional<SizeEstimate>
timed(const StopToken& stop, const EarlyEstimate& early,
      const std::function<std::optional<SizeEstimate>(const EarlyEstimate&)>& body) {
    QElapsedTimer clock;
    clock.start();
    const EarlyEstimate tell_early = [&](const SizeEstimate& figure) {
        if (!early || stop.stop_requested()) {
            return;
        }
        SizeEstimate stamped = figure;
        stamped.took = std::chrono::milliseconds(clock.elapsed());
        early(stamped);
    };
    std::optional<SizeEstimate> estimate;
    try {
        estimate = body(tell_early);
    } catch (const EngineError&) {
        return std::nullopt;
    }
    if (!estimate || stop.stop_requested()) {
        return std::nullopt;
    }
    estimate->took = std::chrono::milliseconds(clock.elapsed());
    return estimate;
}

} // namespace quarnel::engine::detail
