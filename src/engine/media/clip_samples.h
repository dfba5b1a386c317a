#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Short stretches spread over a clip, for judging from a few seconds what the whole clip would
// come to.

namespace quarnel::engine {

struct ClipSamples {
    QList<double> starts; // seconds into the input
    double seconds_each = 2.0;

    double seconds() const { return seconds_each * static_cast<double>(starts.size()); }
};

// `count` stretches of `seconds_each`, spread evenly over `length` seconds from `from` on.
ClipSamples spread_samples(double from, double length, int count, double seconds_each);

// "1:3": the stream of that number in ffmpeg's input `input`; "1:v:0", its first video stream,
// when no number is given.
QString stream_of_input(int input, std::optional<int> stream = std::nullopt);

// "-ss <start> -t <seconds> -i <input>" for each sample, in order.
QStringList sample_inputs(const QString& input_path, const ClipSamples& samples);
// "[0:v:0][1:v:0]...concat=n=<count>:v=1:a=0": the samples' pictures (of the video stream of
// that number) one after the other.
QString sample_concat(const ClipSamples& samples, std::optional<int> video_stream = std::nullopt);

// Each sample from the key frame at or before its start ("-noaccurate_seek -ss <start> -i
// <input>"), cut to its length in the graph (key_frame_concat): an accurate seek would decode
// everything from that key frame to the start first, which on a camera's 1080p costs more than
// the sample itself. A sample's place in the clip moves by at most the distance between key
// frames, which an estimate does not mind.
QStringList key_frame_inputs(const QString& input_path, const ClipSamples& samples);
// "[0:v:0]trim=duration=<seconds>,setpts=PTS-STARTPTS[s0];...[s0][s1]...concat=...".
QString key_frame_concat(const ClipSamples& samples,
                         std::optional<int> video_stream = std::nullopt);

} // namespace quarnel::engine
