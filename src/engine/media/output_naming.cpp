#include "engine/media/output_naming.h"

#include "engine/media/size_limit.h"

#include "engine/media/path_utils.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace quarnel::engine {

namespace detail {

const QStringList CONTAINER_EXTS = {
    QStringLiteral(".avi"),  QStringLiteral(".flv"), QStringLiteral(".mpg"),
    QStringLiteral(".ts"),   QStringLiteral(".ogv"), QStringLiteral(".mts"),
    QStringLiteral(".wmv"),  QStringLiteral(".mov"), QStringLiteral(".m4v"),
    QStringLiteral(".m2ts"), QStringLiteral(".mkv"), QStringLiteral(".mpeg"),
    QStringLiteral(".mp4"),  QStringLiteral(".3gp"),
};

// Containers whose FFmpeg muxer refuses the codec with AAC sound: MPEG program streams take no
// AAC, Ogg no H.264; HEVC has no place in FLV, ASF or 3GP. ".m4v" takes HEVC written as MP4.
const QStringList REFUSE_H264 = {QStringLiteral(".mpg"), QStringLiteral(".mpeg"),
                                 QStringLiteral(".ogv")};
const QStringList REFUSE_HEVC =
    REFUSE_H264 +
    QStringList{QStringLiteral(".flv"), QStringLiteral(".wmv"), QStringLiteral(".3gp")};

QString fit_stem(const QString& stem, const QString& rest) {
    const qsizetype budget = MAX_NAME_BYTES - rest.toUtf8().size();
    if (stem.toUtf8().size() <= budget) {
        return stem;
    }
    // Cut between grapheme clusters: a character is never split, nor a syllable written as
    // several code points.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, stem);
    qsizetype fitting = 0;
    qsizetype bytes = 0;
    for (qsizetype end = boundaries.toNextBoundary(); end > 0; end = boundaries.toNextBoundary()) {
        bytes += stem.mid(fitting, end - fitting).toUtf8().size();
        if (bytes > budget) {
            break;
        }
        fitting = end;
    }
    return stem.left(fitting);
}

std::pair<QString, QString> split_tag(const QString& stem) {
    static const QRegularExpression tag(
        QStringLiteral("_QN(?:[oqs](\\d+p?)?|f\\d+(?:\\.\\d+)?[KMG]B)$"));
    const QRegularExpressionMatch match = tag.match(stem);
    if (!match.hasMatch()) {
        return {stem, QString()};
    }
    return {stem.left(match.capturedStart()), match.captured()};
}

} // namespace detail

// The dialog also offers .webm and .dv, which "same" does not keep: they become .mp4.
const QString VIDEO_FILE_DIALOG_GLOB =
    QStringLiteral("*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.wmv *.flv *.ts *.mts *.m2ts *.mpg "
                   "*.mpeg *.3gp *.ogv *.dv");

namespace {

// "_QN", then the goal's letter.
QString tag_head(Goal goal) {
    return QStringLiteral("_QN") + QLatin1Char(goal_tag(goal));
}

// A result fitted under a size carries the limit, not the settings the fit chose: "_QNf10MB".
QString fit_tag(qint64 limit_bytes) {
    return QStringLiteral("_QNf") + size_limit_tag(limit_bytes);
}

} // namespace

QString extension_for_output(const QString& input_path, OutputFormat format, Codec codec) {
    if (format != OutputFormat::Same) {
        return format_extension(format);
    }
    const QString ext = file_extension(input_path).toLower();
    const QStringList& refusing = codec == Codec::Hevc ? detail::REFUSE_HEVC : detail::REFUSE_H264;
    return detail::CONTAINER_EXTS.contains(ext) && !refusing.contains(ext) ? ext
                                                                           : QStringLiteral(".mp4");
}

QString output_name_suffix(Resolution resolution, Goal goal, std::optional<qint64> size_limit) {
    if (size_limit) {
        return fit_tag(*size_limit);
    }
    return tag_head(goal) + resolution_tag(resolution);
}

namespace {

// folder + stem + rest, the stem shortened when the name would not fit.
QString fitted_path(const QString& folder, const QString& stem, const QString& rest) {
    return folder + detail::fit_stem(stem, rest) + rest;
}

} // namespace

QString output_path_for(const QString& input_path, OutputFormat format, Resolution resolution,
                        Goal goal, std::optional<qint64> size_limit, Codec codec) {
    return fitted_path(folder_prefix(input_path), file_stem(input_path),
                       output_name_suffix(resolution, goal, size_limit) +
                           extension_for_output(input_path, format, codec));
}

QString gif_output_name_suffix(Goal goal, int width, std::optional<qint64> size_limit) {
    if (size_limit) {
        return fit_tag(*size_limit);
    }
    return tag_head(goal) + QString::number(width);
}

QString gif_output_path_for(const QString& input_path, Goal goal, GifWidth width,
                            std::optional<qint64> size_limit) {
    return fitted_path(folder_prefix(input_path), file_stem(input_path),
                       gif_output_name_suffix(goal, width_px(width), size_limit) +
                           QStringLiteral(".gif"));
}

QString unique_output_path(const QString& path) {
    const QString folder = folder_prefix(path);
    const auto [base, tag] = detail::split_tag(file_stem(path));
    const QString ext = file_extension(path);
    const QString plain = fitted_path(folder, base, tag + ext);
    if (!entry_exists(plain)) {
        return plain;
    }
    for (qint64 n = 1;; ++n) {
        const QString number = QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        const QString candidate = fitted_path(folder, base, tag + number + ext);
        if (!entry_exists(candidate)) {
            return candidate;
        }
    }
}

} // namespace quarnel::engine
