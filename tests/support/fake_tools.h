#pragma once

#include <QString>

// Small stand-ins for ffmpeg, pointed to by the FFmpeg override, for faults real FFmpeg can't
// be made to show on demand.
namespace fake_tools {

// Writes an executable /bin/sh script with the given body (after "#!/bin/sh\n").
QString write_script(const QString& path, const QString& body);

// A wrapper named "ffmpeg" that runs the real ffmpeg, in a folder without ffprobe.
QString ffmpeg_without_ffprobe(const QString& dir);

// A folder holding a fake "ffmpeg" and an "ffprobe" with the given body, by default a stub that
// says every input has a video stream. Before the ffmpeg body runs, $progress holds the path
// after "-progress" and $out the last argument (the output path). Returns the fake ffmpeg's
// path.
QString fake_ffmpeg(const QString& dir, const QString& body,
                    const QString& ffprobe_body = QStringLiteral("echo 0\n"));

} // namespace fake_tools
