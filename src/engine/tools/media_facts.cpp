/*
 * Turns ffprobe's JSON into facts on the container and its streams, picks the video and audio
 * stream a conversion takes, and derives the upright picture size, the frame rates, the picture's
 * end and the bit rate of the sound. All streams are read before the pick, because choosing the
 * video compares them with each other. A pick is ffprobe's stream index, not a position in the
 * list, and the later questions on sound and colour find their stream through it, so the list and
 * the picks must stay in step.
 */
#include "engine/tools/media_facts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quarnel::engine {

namespace {

// Seven days, 604800 seconds; a duration of exactly this length is already refused.
constexpr double MAX_PLAUSIBLE_SECONDS = 7.0 * 24 * 3600;
constexpr double MAX_FRAME_RATE = 1000.0;

// A number ffprobe wrote as text ("12.5", "N/A").
std::optional<double> number_in(const QJsonValue& value) {
    // A missing key or a bare JSON number reads as empty text here and gives no value, so this
    // suits only fields that ffprobe writes as strings. The finite test drops texts such as "inf",
    // which Qt does convert.
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// The first side data entry with a rotation decides. The sign is kept, so -90 stays -90 and
// whoever uses the value must allow for it.
int rotation_of(const QJsonObject& stream) {
    for (const QJsonValue& side : stream.value(QStringLiteral("side_data_list")).toArray()) {
        const QJsonValue rotation = side.toObject().value(QStringLiteral("rotation"));
        if (!rotation.isUndefined()) {
            return qRound(rotation.toDouble());
        }
    }
    return 0;
}

StreamFacts stream_from(const QJsonObject& stream) {
    StreamFacts facts;
    // A missing index becomes -1 so that it cannot pass for stream 0.
    facts.index = stream.value(QStringLiteral("index")).toInt(-1);
    const QString type = stream.value(QStringLiteral("codec_type")).toString();
    facts.type = type == QLatin1String("video")   ? StreamFacts::Type::Video
                 : type == QLatin1String("audio") ? StreamFacts::Type::Audio
                                                  : StreamFacts::Type::Other;
    facts.codec = stream.value(QStringLiteral("codec_name")).toString();
    facts.width = stream.value(QStringLiteral("width")).toInt();
    facts.height = stream.value(QStringLiteral("height")).toInt();
    facts.rotation = rotation_of(stream);
    facts.fps = detail::frame_rate_of(stream.value(QStringLiteral("r_frame_rate")).toString());
    facts.average_fps =
        detail::frame_rate_of(stream.value(QStringLiteral("avg_frame_rate")).toString());
    // No clip shows more frames a second than its timestamps can fall on: an average above that
    // rate is the container's guess gone wrong (Matroska without lengths says 1000).
    if (facts.average_fps && facts.fps && *facts.average_fps > *facts.fps * AVERAGE_RATE_SLACK) {
        // An average of 1000 beside a rate of 30 would otherwise swell the count that frame_count
        // estimates and raise the fastest rate in main_video, making the other tracks look still.
        facts.average_fps = facts.fps;
    }
    facts.bit_rate = number_in(stream.value(QStringLiteral("bit_rate")));
    // An unknown sample rate becomes 0, for which aac_ceiling_kbps gives no ceiling.
    facts.sample_rate =
        static_cast<int>(number_in(stream.value(QStringLiteral("sample_rate"))).value_or(0.0));
    facts.channels = stream.value(QStringLiteral("channels")).toInt();
    if (const std::optional<double> frames = number_in(stream.value(QStringLiteral("nb_frames")))) {
        facts.frames = static_cast<qint64>(*frames);
    }
    facts.start = number_in(stream.value(QStringLiteral("start_time")));
    facts.duration = number_in(stream.value(QStringLiteral("duration")));
    const QJsonObject disposition = stream.value(QStringLiteral("disposition")).toObject();
    facts.is_default = disposition.value(QStringLiteral("default")).toInt() != 0;
    facts.attached_picture = disposition.value(QStringLiteral("attached_pic")).toInt() != 0;
    facts.colour = detail::colour_facts_from(stream);
    return facts;
}

// The returned pointer leads into the given list and holds only as long as that list lives
// unchanged.
const StreamFacts* stream_at(const QList<StreamFacts>& streams, std::optional<int> index) {
    if (!index) {
        return nullptr;
    }
    for (const StreamFacts& stream : streams) {
        if (stream.index == *index) {
            return &stream;
        }
    }
    return nullptr;
}

// The one the container marks among several, else the first of them; nothing from none.
std::optional<int> marked_or_first(const QList<const StreamFacts*>& streams) {
    if (streams.isEmpty()) {
        return std::nullopt;
    }
    for (const StreamFacts* stream : streams) {
        if (stream->is_default) {
            return stream->index;
        }
    }
    return streams.first()->index;
}

// Leaves out cover pictures, sets aside tracks that look like stills, then goes by the default
// mark or the frame count. A file whose only pictures are covers gives no value.
std::optional<int> main_video(const QList<StreamFacts>& streams) {
    QList<const StreamFacts*> pictures;
    double fastest = 0.0;
    for (const StreamFacts& stream : streams) {
        if (stream.type == StreamFacts::Type::Video && !stream.attached_picture) {
            pictures << &stream;
            fastest = std::max(fastest, stream.average_fps.value_or(0.0));
        }
    }
    // Few frames, or an average rate far below the fastest track's, make a track still. One with
    // neither a frame count nor an average rate counts as moving, since nothing shows otherwise.
    const auto still = [fastest](const StreamFacts* stream) {
        const std::optional<qint64> frames = stream->frame_count();
        if (frames && *frames <= STILL_TRACK_FRAMES_MAX) {
            return true;
        }
        return stream->average_fps && *stream->average_fps < fastest * STILL_TRACK_RATE_SHARE;
    };
    QList<const StreamFacts*> moving;
    std::copy_if(pictures.begin(), pictures.end(), std::back_inserter(moving),
                 [&](const StreamFacts* stream) { return !still(stream); });
    // When every track looks still, the choice is made among them all, so a clip of a few frames
    // still gets a video.
    const QList<const StreamFacts*>& pool = moving.isEmpty() ? pictures : moving;
    if (pool.isEmpty()) {
        return std::nullopt;
    }
    // The marked one when the container marks some and not others; else the most frames.
    const auto marked = std::count_if(pool.begin(), pool.end(),
                                      [](const StreamFacts* stream) { return stream->is_default; });
    // Marks help only when they tell tracks apart: one marked track of two wins here, while two
    // marked of two fall through to the frame count.
    if (marked > 0 && marked < pool.size()) {
        return marked_or_first(pool);
    }
    const StreamFacts* most = pool.first();
    for (const StreamFacts* stream : pool) {
        // An unknown count stands as 0, and the strict comparison keeps the earlier track on a
        // tie.
        if (stream->frame_count().value_or(0) > most->frame_count().value_or(0)) {
            most = stream;
        }
    }
    return most->index;
}

// An AAC frame: 1024 samples, at most 6144 bits for each channel.
constexpr double AAC_FRAME_SAMPLES = 1024.0;
constexpr double AAC_BITS_PER_CHANNEL_FRAME = 6144.0;

} // namespace

// The container's own count comes first, with 0 taken as unknown. Otherwise it is estimated from
// the duration: 10 seconds at 29.97 give 299.7, rounded to 300.
std::optional<qint64> StreamFacts::frame_count() const {
    if (frames && *frames > 0) {
        return frames;
    }
    const std::optional<double> rate = average_fps ? average_fps : fps;
    if (duration && rate && *duration > 0.0) {
        return std::llround(*duration * *rate);
    }
    return std::nullopt;
}

std::optional<double> MediaFacts::sound_carried_kbps() const {
    if (!picked.audio) {
        return std::nullopt;
    }
    double others = 0.0;
    bool others_known = true;
    std::optional<double> sound;
    for (const StreamFacts& stream : streams) {
        if (stream.index == picked.audio) {
            sound = stream.bit_rate;
        } else if (stream.attached_picture) {
            continue; // a cover picture is no part of the rate
        } else if (stream.bit_rate) {
            others += *stream.bit_rate;
        } else if (stream.type != StreamFacts::Type::Other) {
            // One picture or sound track of unknown rate rules out the subtraction below, which
            // would credit its share to the picked sound.
            others_known = false;
        }
    }
    // A container that keeps no rate per stream (Matroska) still has the whole file's.
    if (!sound && others_known && bit_rate && *bit_rate > others) {
        // A file of 5000000 bit/s with a video of 4800000 leaves 200000, returned as 200.
        // Container overhead and streams of other types without a rate stay in the remainder, so
        // it can exceed the sound's true rate.
        sound = *bit_rate - others;
    }
    if (!sound || *sound <= 0.0) {
        return std::nullopt;
    }
    return *sound / 1000.0;
}

// The lower of what the sound carries and what AAC can hold at its sample rate and channels; if
// one is unknown, the other stands alone. Stereo PCM at 48000 Hz carries 1536 and is capped at
// 576.
std::optional<double> MediaFacts::sound_ceiling_kbps() const {
    std::optional<double> ceiling = sound_carried_kbps();
    for (const StreamFacts& stream : streams) {
        if (stream.index != picked.audio) {
            continue;
        }
        if (const std::optional<double> aac =
                aac_ceiling_kbps(stream.sample_rate, stream.channels)) {
            ceiling = std::min(ceiling.value_or(*aac), *aac);
        }
    }
    return ceiling;
}

double MediaFacts::sound_cost_kbps(int target_kbps) const {
    // The namespace is spelled out because the plain name would find this member function and hide
    // the free one.
    return engine::sound_cost_kbps(target_kbps, sound_ceiling_kbps());
}

// A target of 192 with a ceiling of 128 costs 128; without a known ceiling the target counts in
// full.
double sound_cost_kbps(int target_kbps, std::optional<double> ceiling_kbps) {
    return ceiling_kbps ? std::min<double>(target_kbps, *ceiling_kbps) : target_kbps;
}

std::optional<double> aac_ceiling_kbps(int sample_rate, int channels) {
    if (sample_rate <= 0 || channels <= 0) {
        return std::nullopt;
    }
    // Stereo at 48000 Hz: 46.875 frames a second times 12288 bits make 576 kbps. Starting with the
    // double constant keeps the whole product out of integer arithmetic, where it could overflow.
    return AAC_BITS_PER_CHANNEL_FRAME * channels * sample_rate / AAC_FRAME_SAMPLES / 1000.0;
}

StreamPick pick_streams(const QList<StreamFacts>& streams) {
    QList<const StreamFacts*> sounds;
    for (const StreamFacts& stream : streams) {
        if (stream.type == StreamFacts::Type::Audio) {
            sounds << &stream;
        }
    }
    // Sound goes by the default mark and then by order alone; frame counts and rates matter only
    // to the picture.
    return {main_video(streams), marked_or_first(sounds)};
}

const StreamFacts* MediaFacts::video_stream() const {
    return stream_at(streams, picked.video);
}

ColourFacts MediaFacts::colour() const {
    const StreamFacts* video = video_stream();
    return video != nullptr ? video->colour : ColourFacts{};
}

bool plausible_duration(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 && seconds < MAX_PLAUSIBLE_SECONDS;
}

namespace detail {

// ffprobe prints only the entries named here, so each key that the readers look up must be in this
// list. One left out raises no error and just looks like an unknown fact.
QString media_facts_entries() {
    return QStringLiteral("format=start_time,duration,bit_rate:"
                          "stream=index,codec_type,codec_name,bit_rate,sample_rate,channels,width,"
                          "height,r_frame_rate,"
                          "avg_frame_rate,nb_frames,start_time,duration,pix_fmt,color_range,"
                          "color_space,color_transfer,color_primaries:"
                          "stream_disposition=default,attached_pic:stream_side_data");
}

MediaFacts media_facts_from_json(const QByteArray& json) {
    // Text that is not valid JSON becomes an empty object and ends as facts without streams.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    MediaFacts facts;
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    facts.seconds = number_in(format.value(QStringLiteral("duration")));
    facts.bit_rate = number_in(format.value(QStringLiteral("bit_rate")));
    const std::optional<double> clip_start = number_in(format.value(QStringLiteral("start_time")));
    for (const QJsonValue& value : root.value(QStringLiteral("streams")).toArray()) {
        facts.streams << stream_from(value.toObject());
    }
    facts.picked = pick_streams(facts.streams);
    facts.has_audio = facts.picked.audio.has_value();
    const StreamFacts* video = facts.video_stream();
    // A file with sound alone returns here, keeping its length, bit rate and audio pick.
    if (video == nullptr) {
        return facts;
    }
    if (video->width > 0 && video->height > 0) {
        // Holds for 90, -90 and 270, so 1920x1080 stored with a rotation of -90 is reported as
        // 1080x1920.
        const bool quarter_turn = std::abs(video->rotation) % 180 == 90;
        facts.frame = quarter_turn ? FrameSize{video->height, video->width}
                                   : FrameSize{video->width, video->height};
    }
    facts.fps = video->fps;
    facts.average_fps = video->average_fps ? video->average_fps : video->fps;
    if (video->duration) {
        // Measured from the clip's start, with a missing start taken as 0: a video starting at 1.5
        // and lasting 10 in a clip that starts at 1.0 ends at 10.5.
        facts.picture_end =
            video->start.value_or(0.0) + *video->duration - clip_start.value_or(0.0);
    }
    return facts;
}

// "30000/1001" gives about 29.97 and a plain "25" gives 25, its denominator taken as 1. "0/0",
// which ffprobe writes for an unknown rate, gives no value because the denominator must be above
// zero.
std::optional<double> frame_rate_of(const QString& rational) {
    const QStringList parts = rational.split(QLatin1Char('/'));
    bool num_ok = false;
    bool den_ok = true;
    const double num = parts.value(0).toDouble(&num_ok);
    const double den = parts.size() > 1 ? parts.at(1).toDouble(&den_ok) : 1.0;
    if (!num_ok || !den_ok || den <= 0.0) {
        return std::nullopt;
    }
    const double fps = num / den;
    if (!std::isfinite(fps) || fps <= 0.0 || fps > MAX_FRAME_RATE) {
        return std::nullopt;
    }
    return fps;
}

} // namespace detail

} // namespace quarnel::engine
