#pragma once

#include <QString>

// How an encode spends its bits: at the goal's constant quality, or at a bitrate when a fit has
// worked out its budget.

namespace quarnel::engine {

struct RateControl {
    enum class Kind {
        Quality,    // the quality table's cell
        Study,      // a quick first pass at the bitrate, for statistics only
        ByStats,    // the bitrate, spent by the statistics of the study pass
        CappedRate, // the bitrate in one pass, with a peak cap
    };
    Kind kind = Kind::Quality;
    int video_kbps = 0;
    // Where the statistics go and come from: a path without extension in a folder of the job's
    // own (Study and ByStats).
    QString stats_path;

    static RateControl quality() { return {}; }
    static RateControl study(int kbps, const QString& stats) { return {Kind::Study, kbps, stats}; }
    static RateControl by_stats(int kbps, const QString& stats) {
        return {Kind::ByStats, kbps, stats};
    }
    static RateControl capped(int kbps) { return {Kind::CappedRate, kbps, {}}; }
};

} // namespace quarnel::engine
