#pragma once

#include "common/os.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Fixed quality tables, one per encoder, indexed by goal and resolution. Video is always
// coded at constant quality: CRF for libx264/libx265, -q:v for VideoToolbox, CQ for NVENC.

namespace quarnel::engine {

struct CpuH264Profile {
    int crf;
    QString preset;
    bool operator==(const CpuH264Profile&) const = default;
};

struct CpuH265Profile {
    int crf;
    QString preset;
    bool operator==(const CpuH265Profile&) const = default;
};

struct VtbProfile {
    int q;
    bool operator==(const VtbProfile&) const = default;
};

struct NvencProfile {
    int cq;
    QString preset;
    bool spatial_aq;
    bool temporal_aq;
    bool operator==(const NvencProfile&) const = default;
};

// One video conversion's choices, filled by the video tab and carried by the job. Nothing
// validates the fields: every table falls back to a fixed entry. Default-constructed, they are
// the video page's own defaults, but for the encoder, which default_encoder_id gives per system.
struct EncodeOptions {
    QString resolution_id = QStringLiteral("720");
    QString goal_id = QStringLiteral("optimal");
    QString encoder_id = QStringLiteral("cpu_h264");
    int audio_kbps = 128;
    QString output_format_id = QStringLiteral("same");
    // The size the result must stay under with the goal "fit", in bytes.
    qint64 fit_limit_bytes = 10'000'000;
    // The resolution only bounds the picture: an input narrower than its width keeps its own,
    // and the width bounds a portrait picture's height. Off, the resolution fixes the width,
    // whatever the input. The page and the command line start with it on.
    bool never_enlarge = false;
    // The result keeps where the clip was filmed. Off, the location tags are left out, so that
    // a shared clip does not tell the place; every other tag is kept either way.
    bool keep_location = false;
};

// The encoder a new video page starts with: H.265 on macOS, where the media engine makes it
// cheap, H.264 elsewhere.
QString default_encoder_id(Os os = current_os());

// goal id -> resolution id -> record
template <typename Profile> using ProfileTable = QMap<QString, QMap<QString, Profile>>;

namespace detail {

// "360", "480", "720", "1080", "original"
extern const QStringList RES_ORDER;

extern const ProfileTable<CpuH264Profile> CPU_H264;
extern const ProfileTable<CpuH265Profile> CPU_H265;
extern const ProfileTable<VtbProfile> VTB_H264;
extern const ProfileTable<VtbProfile> VTB_HEVC;
extern const ProfileTable<NvencProfile> NVENC_H264;
extern const ProfileTable<NvencProfile> NVENC_HEVC;

// "optimal" or "quality"; anything else is "optimal".
QString norm_goal(const QString& goal_id);
// One of RES_ORDER; anything else is "720".
QString norm_res(const QString& resolution_id);

} // namespace detail

// Lookups take (resolution, goal) and never fail.
CpuH264Profile cpu_h264(const QString& resolution_id, const QString& goal_id);
CpuH265Profile cpu_h265(const QString& resolution_id, const QString& goal_id);
VtbProfile vtb_h264(const QString& resolution_id, const QString& goal_id);
VtbProfile vtb_hevc(const QString& resolution_id, const QString& goal_id);
NvencProfile nvenc_h264(const QString& resolution_id, const QString& goal_id);
NvencProfile nvenc_hevc(const QString& resolution_id, const QString& goal_id);

// One line for the job log, e.g. "libx265 CRF 26, preset slow"; an unknown encoder id is
// returned unchanged.
QString profile_summary(const QString& resolution_id, const QString& goal_id,
                        const QString& encoder_id);

} // namespace quarnel::engine
