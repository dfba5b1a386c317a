#include "engine/media/output_naming.h"

#include "engine/media/size_limit.h"

#include "engine/media/goals.h"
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

const QMap<QString, QString> RES_SUFFIX = {
    {QStringLiteral("original"), QString()},
    {QStringLiteral("1080"), QStringLiteral("1080p")},
    {QStringLiteral("720"), QStringLiteral("720p")},
    {QStringLiteral("480"), QStringLiteral("480p")},
    {QStringLiteral("360"), QStringLiteral("360p")},
};

const QMap<QString, int> WIDTH_MAP = {
    {QStringLiteral("w480"), 480},
    {QStringLiteral("w720"), 720},
    {QStringLiteral("w1080"), 1080},
};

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

const QMap<QString, QString> FORMAT_TO_EXT = {
    {QStringLiteral("mp4"), QStringLiteral(".mp4")},
    {QStringLiteral("mov"), QStringLiteral(".mov")},
    {QStringLiteral("mkv"), QStringLiteral(".mkv")},
    {QStringLiteral("m4v"), QStringLiteral(".m4v")},
    {QStringLiteral("avi"), QStringLiteral(".avi")},
};

// The dialog also offers .webm and .dv, which "same" does not keep: they become .mp4.
const QString VIDEO_FILE_DIALOG_GLOB =
    QStringLiteral("*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.wmv *.flv *.ts *.mts *.m2ts *.mpg "
                   "*.mpeg *.3gp *.ogv *.dv");

namespace {

// "_QN", then "o" for the goal "optimal", "s" for the GIF goal "smallest" and "q" for any other
// goal id.
QString tag_head(const QString& goal_id) {
    if (goal_id == QLatin1String("optimal")) {
        return QStringLiteral("_QNo");
    }
    return goal_id == QLatin1String("smallest") ? QStringLiteral("_QNs") : QStringLiteral("_QNq");
}

// A result fitted under a size carries the limit, not the settings the fit chose: "_QNf10MB".
QString fit_tag(qint64 limit_bytes) {
    return QStringLiteral("_QNf") + size_limit_tag(limit_bytes);
}

} // namespace

int gif_width_px(const QString& width_id) {
    return detail::WIDTH_MAP.value(width_id, 480);
}

QString extension_for_output(const QString& input_path, const QString& format_id) {
    const QString mp4 = QStringLiteral(".mp4");
    if (format_id != QLatin1String("same")) {
        return FORMAT_TO_EXT.value(format_id, mp4);
    }
    const QString ext = file_extension(input_path).toLower();
    return detail::CONTAINER_EXTS.contains(ext) ? ext : mp4;
}

QString output_name_suffix(const QString& resolution_id, const QString& goal_id,
                           qint64 fit_limit_bytes) {
    if (fits_under_a_size(goal_id)) {
        return fit_tag(fit_limit_bytes);
    }
    return tag_head(goal_id) + detail::RES_SUFFIX.value(resolution_id, QStringLiteral("720p"));
}

namespace {

// folder + stem + rest, the stem shortened when the name would not fit.
QString fitted_path(const QString& folder, const QString& stem, const QString& rest) {
    return folder + detail::fit_stem(stem, rest) + rest;
}

} // namespace

QString output_path_for(const QString& input_path, const QString& format_id,
                        const QString& resolution_id, const QString& goal_id,
                        qint64 fit_limit_bytes) {
    return fitted_path(folder_prefix(input_path), file_stem(input_path),
                       output_name_suffix(resolution_id, goal_id, fit_limit_bytes) +
                           extension_for_output(input_path, format_id));
}

QString gif_output_name_suffix(const QString& goal_id, int width_px, qint64 fit_limit_bytes) {
    if (fits_under_a_size(goal_id)) {
        return fit_tag(fit_limit_bytes);
    }
    return tag_head(goal_id) + QString::number(width_px);
}

QString gif_output_path_for(const QString& input_path, const QString& goal_id,
                            const QString& width_id, qint64 fit_limit_bytes) {
    return fitted_path(folder_prefix(input_path), file_stem(input_path),
                       gif_output_name_suffix(goal_id, gif_width_px(width_id), fit_limit_bytes) +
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
