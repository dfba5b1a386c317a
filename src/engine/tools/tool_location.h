#pragma once

#include "common/os.h"

#include <QString>
#include <QStringList>

#include <optional>

// Finding ffmpeg, ffprobe and the GIF optimiser gifsicle.
//
// The environment variable QUARNEL_FFMPEG (the FFmpeg override) names the ffmpeg executable
// and wins when set. An installer build (QUARNEL_PACKAGED) that finds no override looks for a
// bundled ffmpeg below its own folders and writes the first one found into the override.
// Otherwise ffmpeg is looked up on the PATH. ffprobe is always taken from ffmpeg's folder.

namespace quarnel::engine {

inline constexpr char FFMPEG_OVERRIDE_VAR[] = "QUARNEL_FFMPEG";
// Names the gifsicle executable, which the "smallest" GIF goal runs after ffmpeg.
inline constexpr char GIFSICLE_OVERRIDE_VAR[] = "QUARNEL_GIFSICLE";

// Where a packaged program's files are; the running program's layout comes from
// detail::running_layout().
struct PackagedLayout {
    bool packaged = false;
    std::optional<QString> unpack_dir; // folder the program unpacks its own files into, if any
    QString executable_path;           // the running executable
};

namespace detail {

// The bundled ffmpeg below each packaged root: "ffmpeg/ffmpeg" ("ffmpeg/ffmpeg.exe" on
// Windows).
QString packaged_relative_path(Os os);
// Absolute candidate paths for a bundled ffmpeg, in search order, duplicates dropped.
QStringList packaged_candidates(const PackagedLayout& layout, Os os = current_os());
PackagedLayout running_layout();
void bootstrap_ffmpeg_env(const PackagedLayout& layout, Os os);

// The locator: the override when set (it must name an existing file), else ffmpeg on the
// PATH. Throws FfmpegNotFoundError.
QString locate_ffmpeg();

// ffprobe in the folder of the given ffmpeg: name substitution first, then name patterns.
std::optional<QString> sibling_ffprobe(const QString& ffmpeg_path, Os os = current_os());
// ffprobe beside the located ffmpeg (links followed); never throws.
std::optional<QString> resolve_ffprobe_path(Os os = current_os());

} // namespace detail

// Runs once at start-up and again in every ffmpeg_exe() call; may set the FFmpeg override.
void bootstrap_ffmpeg_env();

// Path of the ffmpeg executable. Throws FfmpegNotFoundError when none is found.
QString ffmpeg_exe();

// Path of gifsicle: QUARNEL_GIFSICLE when set (nothing when it names no file), else one beside
// the running program (an installer may bundle it), else one beside ffmpeg, else one on the
// PATH; nothing when there is none. Never throws.
std::optional<QString> gifsicle_exe(Os os = current_os());

} // namespace quarnel::engine
