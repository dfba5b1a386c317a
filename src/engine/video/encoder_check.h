#pragma once

#include "engine/options/encoder.h"
#include "engine/tools/stop_token.h"

#include <QString>
#include <QStringList>

#include <chrono>

// Whether an encoder works on this computer: tried once on a fraction of a second of generated
// video, written nowhere. A hardware encoder can be listed by FFmpeg and still fail at once (no
// GPU, a driver too old, a session the system refuses); the check finds that before a job does.

namespace quarnel::engine {

// How long a check may take before the encoder is taken as not answering.
inline constexpr std::chrono::milliseconds ENCODER_CHECK_TIMEOUT{4000};

enum class EncoderVerdict {
    Works,
    NotBuiltIn, // this FFmpeg has no such encoder
    NoDevice,   // no GPU or driver for it
    OldDriver,  // the driver is older than this FFmpeg needs
    NoSession,  // the system would not open an encoding session
    NoAnswer,   // it did not end within the time allowed
    NoFfmpeg,   // no ffmpeg could be run at all
    Failed,     // another failure: FFmpeg's own line says which
};

struct EncoderCheck {
    Encoder encoder = Encoder::CpuH264;
    EncoderVerdict verdict = EncoderVerdict::Works;
    // FFmpeg's line that tells the failure, without paths; empty when it works.
    QString ffmpeg_line;

    bool works() const { return verdict == EncoderVerdict::Works; }
};

// The ffmpeg arguments after the program path: a third of a second of generated video through
// the encoder, with the options a job gives it, to the null muxer.
QStringList encoder_check_args(Encoder encoder);

// Runs the check; a requested stop ends it at once (its verdict is then NoAnswer).
EncoderCheck check_encoder(Encoder encoder, const StopToken& stop = StopToken(),
                           std::chrono::milliseconds timeout = ENCODER_CHECK_TIMEOUT);

namespace detail {
// The verdict FFmpeg's words give for a run that failed.
EncoderVerdict verdict_from(const QString& stderr_text);
// The line of FFmpeg's words that says most about the failure.
QString telling_line(const QString& stderr_text);
} // namespace detail

// One line for the user: why the encoder cannot be used here ("no NVIDIA GPU or driver found").
QString encoder_check_reason(const EncoderCheck& check, const QString& lang);

} // namespace quarnel::engine
