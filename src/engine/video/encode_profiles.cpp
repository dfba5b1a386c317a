/*
 * Holds fixed quality settings for six encoders and picks one record by resolution and goal. While
 * globals are initialised, short rows of numbers pass through the row helpers into maps keyed by
 * goal and then by resolution; the tables are const from then on. A lookup normalises both ids
 * first, so an unknown one lands on a real cell. profile_summary() reads through the same getters
 * as other callers, so its text follows the tables.
 */
#include "engine/video/encode_profiles.h"

#include <array>

namespace quarnel::engine {

namespace {

// One goal's row: the records for "360", "480", "720", "1080" and "original", in that order.
template <typename Profile> using Row = std::array<Profile, 5>;

// A number's place in the row alone decides its resolution: row[2] becomes "720". Two swapped
// numbers would still compile.
template <typename Profile> QMap<QString, Profile> by_resolution(const Row<Profile>& row) {
    return {
        {QStringLiteral("360"), row[0]},      {QStringLiteral("480"), row[1]},
        {QStringLiteral("720"), row[2]},      {QStringLiteral("1080"), row[3]},
        {QStringLiteral("original"), row[4]},
    };
}

template <typename Profile>
ProfileTable<Profile> make_table(const Row<Profile>& optimal, const Row<Profile>& quality) {
    return {
        {QStringLiteral("optimal"), by_resolution(optimal)},
        {QStringLiteral("quality"), by_resolution(quality)},
    };
}

// Fills the per-row fields that do not change with the resolution.
template <typename Profile, typename Make>
Row<Profile> row_of(const std::array<int, 5>& numbers, Make make) {
    // The numbers {25, 24, 23, 24, 23} with the preset "medium" become the records {25, medium},
    // {24, medium}, {23, medium} and so on.
    return {make(numbers[0]), make(numbers[1]), make(numbers[2]), make(numbers[3]),
            make(numbers[4])};
}

Row<CpuH264Profile> h264_row(const std::array<int, 5>& crf, const QString& preset) {
    // Capturing the preset by reference is fine, as row_of() has made its last call to the lambda
    // before it returns.
    return row_of<CpuH264Profile>(crf, [&](int n) { return CpuH264Profile{n, preset}; });
}

Row<CpuH265Profile> h265_row(const std::array<int, 5>& crf, const QString& preset) {
    return row_of<CpuH265Profile>(crf, [&](int n) { return CpuH265Profile{n, preset}; });
}

Row<VtbProfile> vtb_row(const std::array<int, 5>& q) {
    return row_of<VtbProfile>(q, [](int n) { return VtbProfile{n}; });
}

Row<NvencProfile> nvenc_row(const std::array<int, 5>& cq, const QString& preset, bool aq) {
    // The single `aq` argument fills both AQ fields, which is what lets profile_summary() report
    // one flag for the two.
    return row_of<NvencProfile>(cq, [&](int n) { return NvencProfile{n, preset, aq, aq}; });
}

template <typename Profile>
Profile lookup(const ProfileTable<Profile>& table, const QString& resolution_id,
               const QString& goal_id) {
    // QMap::value() gives a default-built record for a missing key, without an error, so the
    // normalised ids must stay among the keys that make_table() and by_resolution() write. For
    // CPU_H264, "4k" with "quality" becomes "720" with "quality": CRF 21, preset slow.
    return table.value(detail::norm_goal(goal_id)).value(detail::norm_res(resolution_id));
}

} // namespace

namespace detail {

// The ids and their order match the columns of by_resolution(). A new resolution has to be added
// there, in norm_res() and in the size of Row as well.
const QStringList RES_ORDER = {QStringLiteral("360"), QStringLiteral("480"), QStringLiteral("720"),
                               QStringLiteral("1080"), QStringLiteral("original")};

// For CRF and CQ a smaller number is higher quality; for VideoToolbox's -q:v a larger one.
// The "1080" cells are deliberately above the "720" ones: each cell is tuned on its own.
const ProfileTable<CpuH264Profile> CPU_H264 =
    make_table(h264_row({25, 24, 23, 24, 23}, QStringLiteral("medium")),
               h264_row({20, 20, 21, 22, 21}, QStringLiteral("slow")));

// Each CRF is the CPU_H264 cell plus 5 (25 becomes 30, 20 becomes 25): the two encoders' CRF
// scales differ, so equal numbers would not mean equal quality.
const ProfileTable<CpuH265Profile> CPU_H265 =
    make_table(h265_row({30, 29, 28, 29, 28}, QStringLiteral("medium")),
               h265_row({25, 25, 26, 27, 26}, QStringLiteral("slow")));

// The "quality" row has the larger numbers here, the reverse of the CRF tables: "720" goes from 48
// to 60.
const ProfileTable<VtbProfile> VTB_H264 =
    make_table(vtb_row({46, 47, 48, 50, 49}), vtb_row({56, 58, 60, 62, 61}));

// Each cell is 2 below its VTB_H264 counterpart.
const ProfileTable<VtbProfile> VTB_HEVC =
    make_table(vtb_row({44, 45, 46, 48, 47}), vtb_row({54, 56, 58, 60, 59}));

// The "quality" row lowers CQ, moves to a slower preset and turns AQ on.
const ProfileTable<NvencProfile> NVENC_H264 =
    make_table(nvenc_row({26, 25, 24, 25, 24}, QStringLiteral("p5"), false),
               nvenc_row({21, 21, 22, 23, 22}, QStringLiteral("p6"), true));

// Each CQ is 2 above its NVENC_H264 counterpart, and the "optimal" row uses the faster p4.
const ProfileTable<NvencProfile> NVENC_HEVC =
    make_table(nvenc_row({28, 27, 26, 27, 26}, QStringLiteral("p4"), false),
               nvenc_row({23, 23, 24, 25, 24}, QStringLiteral("p6"), true));

// The match is exact, letter case included: "Quality" or an empty id gives "optimal".
QString norm_goal(const QString& goal_id) {
    if (goal_id == QLatin1String("optimal") || goal_id == QLatin1String("quality")) {
        return goal_id;
    }
    return QStringLiteral("optimal");
}

// Only the bare ids match, so "1080p" gives "720", not "1080".
QString norm_res(const QString& resolution_id) {
    // Spelled out rather than read from RES_ORDER, so that no other global's initialisation
    // can depend on the order in which this file's globals are built.
    if (resolution_id == QLatin1String("360") || resolution_id == QLatin1String("480") ||
        resolution_id == QLatin1String("720") || resolution_id == QLatin1String("1080") ||
        resolution_id == QLatin1String("original")) {
        return resolution_id;
    }
    return QStringLiteral("720");
}

} // namespace detail

QString default_encoder_id(Os os) {
    return os == Os::MacOS ? QStringLiteral("cpu_h265") : QStringLiteral("cpu_h264");
}

CpuH264Profile cpu_h264(const QString& resolution_id, const QString& goal_id) {
    return lookup(detail::CPU_H264, resolution_id, goal_id);
}

CpuH265Profile cpu_h265(const QString& resolution_id, const QString& goal_id) {
    return lookup(detail::CPU_H265, resolution_id, goal_id);
}

VtbProfile vtb_h264(const QString& resolution_id, const QString& goal_id) {
    return lookup(detail::VTB_H264, resolution_id, goal_id);
}

VtbProfile vtb_hevc(const QString& resolution_id, const QString& goal_id) {
    return lookup(detail::VTB_HEVC, resolution_id, goal_id);
}

NvencProfile nvenc_h264(const QString& resolution_id, const QString& goal_id) {
    return lookup(detail::NVENC_H264, resolution_id, goal_id);
}

NvencProfile nvenc_hevc(const QString& resolution_id, const QString& goal_id) {
    return lookup(detail::NVENC_HEVC, resolution_id, goal_id);
}

// The ids are normalised by the getters, so an unknown resolution or goal is described by the cell
// it falls back to. For "1080", "quality" and "nvenc_hevc" the text is "NVENC HEVC CQ 25, preset
// p6 AQ on".
QString profile_summary(const QString& resolution_id, const QString& goal_id,
                        const QString& encoder_id) {
    const auto crf_line = [](const char* codec, int crf, const QString& preset) {
        // Passing the strings to one arg() call fills the places in a single pass, so a "%" inside
        // a value is never taken for a place.
        return QStringLiteral("%1 CRF %2, preset %3")
            .arg(QLatin1String(codec), QString::number(crf), preset);
    };
    const auto vtb_line = [](const char* codec, int q) {
        return QStringLiteral("VideoToolbox %1 -q:v %2")
            .arg(QLatin1String(codec), QString::number(q));
    };
    // Only the spatial flag is shown: both AQ flags are set together in every table row.
    const auto nvenc_line = [](const char* codec, const NvencProfile& p) {
        return QStringLiteral("NVENC %1 CQ %2, preset %3%4")
            .arg(QLatin1String(codec), QString::number(p.cq), p.preset,
                 p.spatial_aq ? QStringLiteral(" AQ on") : QString());
    };

    if (encoder_id == QLatin1String("cpu_h264")) {
        const CpuH264Profile p = cpu_h264(resolution_id, goal_id);
        return crf_line("libx264", p.crf, p.preset);
    }
    if (encoder_id == QLatin1String("cpu_h265")) {
        const CpuH265Profile p = cpu_h265(resolution_id, goal_id);
        return crf_line("libx265", p.crf, p.preset);
    }
    if (encoder_id == QLatin1String("vtb_h264")) {
        return vtb_line("H.264", vtb_h264(resolution_id, goal_id).q);
    }
    if (encoder_id == QLatin1String("vtb_hevc")) {
        return vtb_line("HEVC", vtb_hevc(resolution_id, goal_id).q);
    }
    if (encoder_id == QLatin1String("nvenc_h264")) {
        return nvenc_line("H.264", nvenc_h264(resolution_id, goal_id));
    }
    if (encoder_id == QLatin1String("nvenc_hevc")) {
        return nvenc_line("HEVC", nvenc_hevc(resolution_id, goal_id));
    }
    // An unknown encoder has no table to fall back on, so its id comes back unchanged as the text.
    return encoder_id;
}

} // namespace quarnel::engine
