#include "engine/tools/ffmpeg_errors.h"

#include "engine/media/path_utils.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace quarnel::engine {

namespace {

// Substrings (lower case) of FFmpeg's diagnostics that mean the input cannot be decoded.
const QStringList INVALID_DATA_MARKERS = {
    QStringLiteral("invalid data"),         QStringLiteral("invaliddata"),
    QStringLiteral("could not find codec"), QStringLiteral("unsupported codec"),
    QStringLiteral("error while decoding"), QStringLiteral("moov atom not found"),
    QStringLiteral("partial file"),         QStringLiteral("corrupt"),
};

// Substrings (lower case) that mean the input has no video to convert.
const QStringList NO_VIDEO_MARKERS = {
    QStringLiteral("no video stream"),
    QStringLiteral("does not contain any stream"),
    // A filter graph that asks for the input's picture, of an input that has none.
    QStringLiteral("stream specifier ':v' in filtergraph description"),
};

// FFmpeg's advisory about an option that no output stream used. After every run on an input
// without sound (the command always sets the audio bitrate) it explains itself with "e.g. a
// video option with no video streams".
const QString UNUSED_OPTION_ADVISORY = QStringLiteral("has not been used for any stream");

// What FFmpeg says (lower case) when not one frame reached the output: the stretch or the clip
// held no picture.
const QString NOTHING_ENCODED_MARKER = QStringLiteral("output file is empty, nothing was encoded");

// Operating-system error texts (lower case) that mean the output's disk is full.
const QStringList DISK_FULL_MARKERS = {
    QStringLiteral("no space left on device"),
    QStringLiteral("disk quota exceeded"),
    QStringLiteral("not enough space on the disk"),
};

// Error texts (lower case) that FFmpeg puts after the output's name when it cannot create it.
const QStringList NOT_WRITABLE_MARKERS = {
    QStringLiteral("permission denied"),
    QStringLiteral("read-only file system"),
    QStringLiteral("operation not permitted"),
    QStringLiteral("no such file or directory"),
};

// Texts (lower case) of a system that could not run the ffmpeg program at all.
const QStringList NOT_RUNNABLE_MARKERS = {
    QStringLiteral("error while loading shared libraries"),
};

// Windows ends a program that cannot load with these statuses (read as signed): a missing DLL,
// a missing entry point in one, a program built for another machine.
const QList<qint64> NOT_RUNNABLE_STATUSES = {-1073741515, -1073741511, -1073741701};

// What x264 and x265 say (lower case) when the second pass's frames are not the ones the
// statistics describe.
const QStringList STATS_MISMATCH_MARKERS = {
    QStringLiteral("incomplete mb-tree stats file"),
    QStringLiteral("incomplete cu-tree stats file"),
    QStringLiteral("cu-tree stats file read failure"),
    QStringLiteral("2nd pass has more frames than 1st pass"),
    QStringLiteral("doesn't match actual frametype"),
};

// A crash: SIGSEGV on Linux and macOS, an access violation on Windows (read as signed).
constexpr qint64 SEGFAULT_SIGNAL = 11;
constexpr qint64 ACCESS_VIOLATION_STATUS = -1073741819;

bool contains_any(const QString& haystack, const QStringList& needles) {
    for (const QString& needle : needles) {
        if (haystack.contains(needle)) {
            return true;
        }
    }
    return false;
}

// The last max_code_points code points of text; a surrogate pair counts as one and is never
// split.
QString last_code_points(const QString& text, qsizetype max_code_points) {
    qsizetype pos = text.size();
    qsizetype count = 0;
    while (pos > 0 && count < max_code_points) {
        --pos;
        if (pos > 0 && text.at(pos).isLowSurrogate() && text.at(pos - 1).isHighSurrogate()) {
            --pos;
        }
        ++count;
    }
    return text.mid(pos);
}

constexpr qsizetype LOG_DETAIL_MAX_CODE_POINTS = 4000;

} // namespace

namespace detail {

QSet<QString> stderr_hints(const QString& stderr_text) {
    QStringList kept = stderr_text.toLower().split(QLatin1Char('\n'));
    kept.removeIf([](const QString& line) { return line.contains(UNUSED_OPTION_ADVISORY); });
    const QString lowered = kept.join(QLatin1Char('\n'));
    QSet<QString> hints;
    if (contains_any(lowered, INVALID_DATA_MARKERS)) {
        hints.insert(QStringLiteral("invalid_data"));
    }
    if (contains_any(lowered, NO_VIDEO_MARKERS)) {
        hints.insert(QStringLiteral("no_video"));
    }
    return hints;
}

QString without_paths(const QString& stderr_text, const QStringList& paths) {
    QStringList forms;
    for (const QString& path : paths) {
        if (!path.isEmpty()) {
            forms << path << path_argument(path);
        }
    }
    // Longer forms first, so that no part of one survives the removal of another.
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString text = stderr_text;
    for (const QString& form : forms) {
        text.remove(form);
    }
    return text;
}

QString actionable_cause(const QString& stderr_text, qint64 returncode,
                         const QString& output_path) {
    const QString lowered = stderr_text.toLower();
    if (NOT_RUNNABLE_STATUSES.contains(normalize_exit_code(returncode)) ||
        contains_any(lowered, NOT_RUNNABLE_MARKERS)) {
        return message_keys::FFMPEG_MISSING;
    }
    if (contains_any(without_paths(stderr_text, {output_path}).toLower(), DISK_FULL_MARKERS)) {
        return message_keys::DISK_FULL;
    }
    if (output_path.isEmpty()) {
        return {};
    }
    // FFmpeg names the output it cannot open: "{output}: Permission denied".
    const QStringList forms{path_argument(output_path), output_path};
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : stderr_text.split(line_break)) {
        for (const QString& form : forms) {
            const qsizetype at = line.indexOf(form + QLatin1String(": "));
            if (at >= 0 &&
                contains_any(line.mid(at + form.size()).toLower(), NOT_WRITABLE_MARKERS)) {
                return message_keys::OUTPUT_UNWRITABLE;
            }
        }
    }
    return {};
}

} // namespace detail

qint64 normalize_exit_code(qint64 code) {
    if (code == detail::AVERROR_INVALIDDATA_UNSIGNED) {
        return detail::AVERROR_INVALIDDATA_SIGNED;
    }
    // Windows reports exit statuses as unsigned 32-bit numbers; read them back as signed.
    if (code > 2147483647LL) {
        return code - 4294967296LL;
    }
    return code;
}

FailureWords video_failure_words(Encoder encoder) {
    return {message_keys::EMPTY_OUTPUT_VIDEO, message_keys::KILLED_BY_SYSTEM_VIDEO, encoder};
}

QString user_facing_encode_error(const QString& stderr_text, qint64 returncode, const QString& lang,
                                 const FailureWords& words, const QString& input_path,
                                 const QString& output_path) {
    const auto pick_key = [&]() -> QString {
        if (normalize_exit_code(returncode) == detail::AVERROR_INVALIDDATA_SIGNED) {
            return QStringLiteral("invalid_data");
        }
        // A child ended by SIGKILL that nobody here asked for (a stop ends a job before its
        // exit code is read): the system took it down, as it does when memory runs out.
        if (returncode == -detail::SIGKILL_SIGNAL) {
            return QString(words.killed_by_system);
        }
        const QString cause = detail::actionable_cause(stderr_text, returncode, output_path);
        if (!cause.isEmpty()) {
            return cause;
        }
        const QSet<QString> hints =
            detail::stderr_hints(detail::without_paths(stderr_text, {input_path, output_path}));
        if (hints.contains(QStringLiteral("invalid_data"))) {
            return QStringLiteral("invalid_data");
        }
        if (hints.contains(QStringLiteral("no_video"))) {
            return QStringLiteral("no_video");
        }
        if (detail::without_paths(stderr_text, {input_path, output_path})
                .toLower()
                .contains(NOTHING_ENCODED_MARKER)) {
            return QString(words.empty_output);
        }
        switch (words.encoder ? family_of(*words.encoder) : EncoderFamily::Processor) {
        case EncoderFamily::Nvenc:
            return QString(message_keys::HW_NVENC);
        case EncoderFamily::VideoToolbox:
            return QString(message_keys::HW_VTB);
        case EncoderFamily::Processor:
            break;
        }
        return QString(message_keys::GENERIC);
    };
    return detail::t(pick_key(), lang);
}

bool two_pass_stats_mismatch(const QString& stderr_text, qint64 returncode, Encoder encoder) {
    if (returncode == 0) {
        return false;
    }
    if (contains_any(stderr_text.toLower(), STATS_MISMATCH_MARKERS)) {
        return true;
    }
    const qint64 code = normalize_exit_code(returncode);
    return encoder == Encoder::CpuH265 &&
           (code == -SEGFAULT_SIGNAL || code == ACCESS_VIOLATION_STATUS);
}

QString log_detail_for_failure(const QString& stderr_text, qint64 returncode) {
    QString detail_text =
        QStringLiteral("[ffmpeg] exit code: %1 (normalized: %2)")
            .arg(QString::number(returncode), QString::number(normalize_exit_code(returncode)));
    const QString trimmed = stderr_text.trimmed();
    if (!trimmed.isEmpty()) {
        detail_text += QLatin1Char('\n');
        detail_text += last_code_points(trimmed, LOG_DETAIL_MAX_CODE_POINTS);
    }
    return detail_text;
}

} // namespace quarnel::engine
