#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>

// How a video stream says its colours are coded: its tags, and for high dynamic range, what kind
// and the light levels it was made for. Read from ffprobe's JSON for one stream.

namespace quarnel::engine {

// The two transfers of high dynamic range video: SMPTE ST 2084 (PQ: HDR10, Dolby Vision's HDR10
// base) and ARIB STD-B67 (HLG: most phones, Dolby Vision's HLG base).
enum class HdrTransfer { Pq, Hlg };

struct ColourFacts {
    // FFmpeg's names, as ffprobe prints them ("bt709", "smpte2084", "unknown").
    QString pixel_format;
    QString range;
    QString matrix; // color_space
    QString transfer;
    QString primaries;
    // Dolby Vision's configuration record: its profile, and which base layer a player without
    // Dolby Vision sees (0: none; 1: HDR10; 2: SDR; 4: HLG).
    std::optional<int> dolby_vision_profile;
    int dolby_vision_base = 0;
    // The light levels the picture was mastered for, in nits: the brightest pixel of the whole
    // (MaxCLL) and the brightest frame's average (MaxFALL); the mastering display's range.
    std::optional<int> max_content_light;
    std::optional<int> max_frame_average_light;
    std::optional<double> mastering_max_nits;
    std::optional<double> mastering_min_nits;
    // The mastering display's primaries and white point in x265's units (0.00002), as
    // "G(x,y)B(x,y)R(x,y)WP(x,y)".
    QString mastering_primaries;

    // The high dynamic range the stream is coded in: its transfer says so. Nothing for a stream
    // of standard range, whatever its primaries.
    std::optional<HdrTransfer> hdr() const;
    // Dolby Vision without a base layer another player can show (profile 5, or 10 on AV1 without
    // a compatible base): decoded without Dolby Vision's own processing, its colours come out
    // wrong, and FFmpeg may not decode it at all.
    bool dolby_vision_without_base() const;
    // The brightest the picture gets, in nits, when the stream tells it: MaxCLL, else the
    // mastering display's peak.
    std::optional<double> peak_nits() const;
};

namespace detail {

// The colour facts in one stream object of ffprobe's JSON (its colour entries and side data).
ColourFacts colour_facts_from(const QJsonObject& stream);
// Takes what a list of side data (a stream's, or a frame's) tells of Dolby Vision and the light
// levels into the facts.
void take_side_data(const QJsonArray& list, ColourFacts& facts);

} // namespace detail

} // namespace quarnel::engine
