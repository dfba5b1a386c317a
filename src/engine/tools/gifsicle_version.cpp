/*
 * Runs gifsicle with --version, takes the major and minor number from what it prints, and maps
 * that pair to the extra options a lossy run needs. Versions compare by major and then minor as
 * numbers, so 1.100 ranks above 1.96.
 */
#include "engine/tools/gifsicle_version.h"

#include "engine/tools/child_process.h"

#include <QRegularExpression>

namespace quarnel::engine {

namespace detail {

std::optional<GifsicleVersion> parse_gifsicle_version(const QString& version_output) {
    // Without the multiline option the caret matches only at the start of the trimmed text, so a
    // gifsicle named on a later line is not read.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\n]*\bgifsicle\s+(\d+)\.(\d+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(version_output.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return GifsicleVersion{match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace detail

QString gifsicle_version_text(GifsicleVersion version) {
    return QStringLiteral("%1.%2").arg(version.major).arg(version.minor);
}

std::optional<QStringList> gifsicle_lossy_options(GifsicleVersion version) {
    if (version < GIFSICLE_LOSSY_SINCE) {
        return std::nullopt;
    }
    // An empty list says that --lossy works as it is, unlike no value above: 1.93 gives the empty
    // list, 1.91 no value.
    if (version < GIFSICLE_GAMMA_LOSSY_SINCE) {
        return QStringList{};
    }
    return QStringList{QStringLiteral("--gamma=1")};
}

std::optional<GifsicleVersion> gifsicle_version(const QString& path, const StopToken& stop) {
    const detail::CapturedRun run =
        detail::run_captured({path, QStringLiteral("--version")}, GIFSICLE_VERSION_TIMEOUT, stop);
    if (!run.started || run.timed_out || run.stopped || run.exit_code != 0) {
        return std::nullopt;
    }
    return detail::parse_gifsicle_version(run.standard_output);
}

} // namespace quarnel::engine
