#pragma once

#include <QString>
#include <QStringList>

// Tiny media files made on the spot with FFmpeg's lavfi sources, so the tests never depend
// on sample files.
namespace media {

struct ClipSpec {
    int width = 160;
    int height = 120;
    double seconds = 1.0;
    int fps = 10;
    bool video = true;
    bool audio = true;
};

// The ffmpeg and ffprobe of the machine (from the PATH); empty when missing.
QString system_ffmpeg();
QString system_ffprobe();

// Writes a clip to path (the container follows the extension). Fails the calling test
// through QTest when ffmpeg does not succeed; returns whether it did.
bool make_clip(const QString& path, const ClipSpec& clip = {});
// A clip of plain colour segments, each seconds_each long, in the given order (FFmpeg colour
// names such as "red"), 160x120 at 10 frames a second, without sound.
bool make_colour_clip(const QString& path, const QStringList& colours, double seconds_each);
// Moving colours under heavy grain, without sound, written at a high quality: a clip much
// larger than what it holds, for fitting under a size.
bool make_grain_clip(const QString& path, int width, int height, double seconds);
// An empty file.
bool make_empty_file(const QString& path);
// The first bytes of a real clip, so the container header promises more than is there.
bool make_truncated_clip(const QString& path, const QString& scratch_dir);

struct ProbeInfo {
    bool ok = false;
    QString video_codec;
    QString audio_codec;
    int width = 0;
    int height = 0;
    double duration = 0.0;
    QString format_name;
    int frames = 0; // video frames, counted (only when asked)
};
// What ffprobe says of a file (first video and audio stream, container duration).
ProbeInfo probe(const QString& path, bool count_frames = false);

} // namespace media
