#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

// Output file names: the input's stem, a tag that records the choices, and an extension, in
// the input's own folder; numbered " (1)", " (2)", ... past names that are taken.

namespace quarnel::engine {

// The longest file name, in UTF-8 bytes, that the common file systems take.
inline constexpr int MAX_NAME_BYTES = 255;

namespace detail {

// The 14 lower-case extensions that the output format "same" keeps.
extern const QStringList CONTAINER_EXTS;
// resolution id -> part of the tag ("original" -> "", "1080" -> "1080p", ...)
extern const QMap<QString, QString> RES_SUFFIX;
// GIF width id -> pixels ("w480", "w720", "w1080")
extern const QMap<QString, int> WIDTH_MAP;

// The longest start of stem, cut between whole characters, with which stem + rest stays within
// MAX_NAME_BYTES of UTF-8; the whole stem when it fits.
QString fit_stem(const QString& stem, const QString& rest);
// The stem split into the input's part and the tag that output naming appended ("_QNo720p",
// "_QNq480"); the tag part is empty when the stem ends in none.
std::pair<QString, QString> split_tag(const QString& stem);

} // namespace detail

// output format id -> extension with its dot ("mp4" -> ".mp4", ...); "same" is not in it.
extern const QMap<QString, QString> FORMAT_TO_EXT;
// The sixteen patterns of the video filter in the open-file dialogs, space separated.
extern const QString VIDEO_FILE_DIALOG_GLOB;

// WIDTH_MAP's pixels for a width id, 480 for any other id.
int gif_width_px(const QString& width_id);

QString extension_for_output(const QString& input_path, const QString& format_id);
// The goal "fit" names the limit instead of the resolution or width: "_QNf10MB".
QString output_name_suffix(const QString& resolution_id, const QString& goal_id,
                           qint64 fit_limit_bytes = 0);
QString output_path_for(const QString& input_path, const QString& format_id,
                        const QString& resolution_id = QStringLiteral("720"),
                        const QString& goal_id = QStringLiteral("optimal"),
                        qint64 fit_limit_bytes = 0);
QString gif_output_name_suffix(const QString& goal_id, int width_px, qint64 fit_limit_bytes = 0);
QString gif_output_path_for(const QString& input_path, const QString& goal_id,
                            const QString& width_id, qint64 fit_limit_bytes = 0);
// path itself when nothing exists there, else the first free "stem (n).ext" in the same
// folder, n = 1, 2, ... Any entry takes a name, a symbolic link even when its target is
// missing. Names longer than MAX_NAME_BYTES lose the end of the input's part of the stem, never
// the tag, the number or the extension. The output path functions shorten the same way.
QString unique_output_path(const QString& path);

} // namespace quarnel::engine
