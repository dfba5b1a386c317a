#pragma once

#include "engine/media/frame_size.h"
#include "engine/tools/colour_facts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What ffprobe tells of a file: each of its streams, the ones a conversion takes, and the facts
// of those that the pages, the plans and the estimates read.

namespace quarnel::engine {

struct StreamFacts {
    enum class Type { Video, Audio, Other };

    int index = -1; // the stream's number in the file
    Type type = Type::Other;
    QString codec;
    int width = 0;
    int height = 0;
    int rotation = 0; // the display matrix's turn, in degrees
    // The rate its timestamps fall on, and the frames over the time they span.
    std::optional<double> fps;
    std::optional<double> average_fps;
    std::optional<qint64> frames; // as the container counts them
    std::optional<double> start;
    std::optional<double> duration;
    std::optional<double> bit_rate; // bits a second, when the container tells it
    int sample_rate = 0;            // sound: samples a second
    int channels = 0;               // sound
    bool is_default = false;        // the container marks it as the one to play
    bool attached_picture = false;  // a cover picture, not a video
    ColourFacts colour;

    // The frames as counted, or as worked out from the stream's length and rate.
    std::optional<qint64> frame_count() const;
};

// The streams a conversion takes, by their numbers in the file; none when the file has no such
// stream or no probe told them.
struct StreamPick {
    std::optional<int> video;
    std::optional<int> audio;
    bool operator==(const StreamPick&) const = default;
};

// A stream of a video of its own, that a frame count at most this holds, is a still (a motion
// photo's picture); its rate this many times below the fastest stream's says the same.
inline constexpr qint64 STILL_TRACK_FRAMES_MAX = 2;
inline constexpr double STILL_TRACK_RATE_SHARE = 0.25;
// An average frame rate this far above the rate the timestamps fall on is no average.
inline constexpr double AVERAGE_RATE_SLACK = 1.01;

// The main video: not a cover picture, not a still track, the stream the container marks as the
// one to play among those left, else the one with most frames, else the first. The sound: the
// marked one among the audio streams, else the first.
StreamPick pick_streams(const QList<StreamFacts>& streams);

// The length is the container's; the frame (as shown: a clip that its display matrix turns by a
// quarter has width and height swapped, as ffmpeg turns it upright when converting), the rate and
// where the picture ends (in seconds from the clip's start, as a GIF's start is counted; empty
// when the container keeps no length per stream) are those of the picked video stream.
struct MediaFacts {
    std::optional<double> seconds;
    std::optional<FrameSize> frame;
    std::optional<double> fps; // the rate its timestamps fall on
    // The frames it shows in a second on average (its timestamps' rate when that is unknown):
    // what a count of its frames goes by.
    std::optional<double> average_fps;
    std::optional<double> picture_end;
    bool has_audio = false; // a sound stream is picked
    // ffprobe ran to its end and could not read the file at all: no job can convert it.
    bool unreadable = false;
    // ffprobe ran out of time: nothing is known of the file, which may be fine.
    bool timed_out = false;
    std::optional<double> bit_rate; // the whole file's, bits a second
    QList<StreamFacts> streams;
    StreamPick picked;

    // What the picked sound stream carries, in kbit/s: its own rate, else the file's less every
    // other stream's; nothing when neither is told.
    std::optional<double> sound_carried_kbps() const;
    // The most its sound can cost as AAC: what it carries, and what AAC holds at its sample rate
    // and channels; nothing when neither is known.
    std::optional<double> sound_ceiling_kbps() const;
    // What the sound costs coded as AAC at `target_kbps`: the target, but no more than the track
    // carries, nor than AAC can hold at its sample rate. Near-silence (a screen recording's quiet
    // microphone, a camera's idle track) comes out at a few kbit/s whatever the target, as it
    // went in.
    double sound_cost_kbps(int target_kbps) const;

    // The picked video stream's facts, when there is one.
    const StreamFacts* video_stream() const;
    // The picked video stream's colours; empty facts without one.
    ColourFacts colour() const;
};

// What sound costs coded as AAC at `target_kbps`: the target, but no more than `ceiling_kbps`
// (what the track carries, what AAC can hold), when known.
double sound_cost_kbps(int target_kbps, std::optional<double> ceiling_kbps);

// The most AAC codes in a second: a frame of 1024 samples holds at most 6144 bits a channel.
// Low sample rates (an old AVI's 11 kHz) cap it below the common targets.
std::optional<double> aac_ceiling_kbps(int sample_rate, int channels);

// A probed length worth believing: finite, above zero and below a week. Anything else (a broken
// container can claim years) is as good as no length.
bool plausible_duration(double seconds);

namespace detail {

// ffprobe's "-show_entries" for media_facts_from_json.
QString media_facts_entries();
// The facts in ffprobe's JSON for those entries; facts it lacks stay empty.
MediaFacts media_facts_from_json(const QByteArray& json);

// "30000/1001" -> 29.97; nothing for "0/0" and other rates that are no rate (none above 1000).
std::optional<double> frame_rate_of(const QString& rational);

} // namespace detail

} // namespace quarnel::engine
