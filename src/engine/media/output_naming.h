#pragma once

#include "engine/options/encoder.h"
#include "engine/options/gif_width.h"
#include "engine/options/goal.h"
#include "engine/options/output_format.h"
#include "engine/options/resolution.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>

// Output file names: the input's stem, a tag that records the choices, and an extension, in
// the input's own folder; numbered " (1)", " (2)", ... past names that are taken.

namespace quarnel::engine {

// The longest file name, in UTF-8 bytes, that the common file systems take.
inline constexpr int MAX_NAME_BYTES = 255;

namespace detail {

// The 14 lower-case extensions that the output format "same" keeps.
extern const QStringList CONTAINER_EXTS;

// The longest start of stem, cut between whole characters, with which stem + rest stays within
// MAX_NAME_BYTES of UTF-8; the whole stem when it fits.
QString fit_stem(const QString& stem, const QString& rest);
// The stem split into the input's part and the tag that output naming appended ("_QNo720p",
// "_QNq480"); the tag part is empty when the stem ends in none.
std::pair<QString, QString> split_tag(const QString& stem);

} // namespace detail

// The sixteen patterns of the video filter in the open-file dialogs, space separated.
extern const QString VIDEO_FILE_DIALOG_GLOB;

// The output format's extension; for Same, the input's when it is one of CONTAINER_EXTS and its
// FFmpeg muxer takes the codec with AAC sound, else ".mp4".
QString extension_for_output(const QString& input_path, OutputFormat format,
                             Codec codec = Codec::H264);
// "_QNo720p": the goal ("o" for optimal, "s" for smallest, "q" for any other) and the
// resolution's tag. A result fitted under a size names the limit instead: "_QNf10MB".
QString output_name_suffix(Resolution resolution, Goal goal,
                           std::optional<qint64> size_limit = std::nullopt);
// The result's path beside the input; `codec`, what the result's video is coded as, decides
// whether "same" can keep the input's container.
QString output_path_for(const QString& input_path, OutputFormat format,
                        Resolution resolution = Resolution::P720, Goal goal = Goal::Optimal,
                        std::optional<qint64> size_limit = std::nullopt, Codec codec = Codec::H264);
QString gif_output_name_suffix(Goal goal, int width_px,
                               std::optional<qint64> size_limit = std::nullopt);
QString gif_output_path_for(const QString& input_path, Goal goal, GifWidth width,
                            std::optional<qint64> size_limit = std::nullopt);
// path itself when nothing exists there, else the first free "stem (n).ext" in the same
// folder, n = 1, 2, ... Any entry takes a name, a symbolic link even when its target is
// missing. Names longer than MAX_NAME_BYTES lose the end of the input's part of the stem, never
// the tag, the number or the extension. The output path functions shorten the same way.
QString unique_output_path(const QString& path);

} // namespace quarnel::engine
