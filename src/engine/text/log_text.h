#pragma once

#include "common/bilingual.h"

#include <QString>

// The lines that a job writes to its log itself, in the language the job was started with.
// FFmpeg's own diagnostic lines pass through untouched and are not among them. Every line
// begins with its tag in square brackets; "[ffmpeg]", "[meta]" and "[heartbeat]" read the same
// in both languages.

namespace quarnel::engine::detail {

// Each line with the values that go into it, in order.
enum class LogText {
    CheckFailed,  // the preflight's message
    StartInput,   // path
    StartOutput,  // path
    StartFfmpeg,  // path
    StartFfprobe, // path
    StartNoFfprobe,
    VideoSettings, // goal, encoder id, resolution id, extension, profile summary
    GifSettings,   // goal, width in pixels, fps, colours
    GifStart,      // seconds
    GifLength,     // seconds
    GifLengthToTheEnd,
    StreamVideo,         // stream number, codec, picture size, frame count
    StreamSound,         // stream number, codec
    StreamNoSound,       // the clip has no sound stream
    StreamsLeft,         // the numbers of the video streams left out
    RangeToneMapped,     // the source's HDR ("HLG", "PQ"), the curve's top
    RangeKept,           // the source's HDR
    RangePeakFromFrames, // part of RangeToneMapped: no light level told
    RangePeakNits,       // part of RangeToneMapped: nits
    GifRoute, // the route's name, the share of pixels that change, the share of skin tones
    NoteVtbEngine,
    NoteVtbScale,
    NoteVtbResize,
    NoteNvenc,
    NoteCpu,
    NoteConstantQuality, // the hardware encoder of the system
    NoteFitTwoPass,
    NoteFitCapped,
    MetadataKept, // what becomes of the location
    MetadataKeptAvi,
    MetadataKeptGif,
    FileTimeNotKept,     // the system's error text
    Encode,              // arguments
    FfmpegStarted,       // process id
    InputLength,         // seconds with two decimals
    Heartbeat,           // time encoded, the whole length ("0:42", "2:10")
    HeartbeatNoLength,   // time encoded, while the length is not known
    HeartbeatElapsed,    // time since the start, for a program that reports no progress
    FfmpegExitCode,      // exit code
    GifsicleStarted,     // process id
    GifsicleExitCode,    // exit code
    GifsicleStartFailed, // the system's error text
    GifsicleVersion,     // the version gifsicle told, "?" when it told none
    StartFailed,         // the system's error text
    Failed,              // the user-facing message
    VideoDone,
    GifDone,
    Exception, // Type('message')
    Fatal,     // type, message
    Stopped,
    // Parts of lines, without a tag.
    GoalOptimal,
    GoalQuality,
    GoalSmallest,
    GoalFit,
    RouteShared,
    RouteSharedSkinTones,
    RoutePerFrame,
    MetadataLocationDropped,
    MetadataLocationKept,
};

// Every line in both languages, one row for each value of LogText.
BilingualTable<LogText> log_text_table();

// The text in Korean for "ko" and in English for any other language, as with the failure
// messages; %1, %2, ... stand where the values go.
QString log_text(LogText text, const QString& lang);

// The text with its values put in, all in one pass, so that a value holding "%1" (a file name
// may) stays as it is.
template <typename... Values>
QString log_line(LogText text, const QString& lang, const Values&... values) {
    if constexpr (sizeof...(Values) == 0) {
        return log_text(text, lang);
    } else {
        return log_text(text, lang).arg(values...);
    }
}

} // namespace quarnel::engine::detail
