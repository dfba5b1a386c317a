/*
 * Picks one message key for a failed ffmpeg run, looks it up in a Korean and English table, and
 * separately builds the log text that keeps the raw details. The exit code is read as signed
 * first, then the diagnostics are searched for known phrases, and the encoder id decides only when
 * neither gave a key. The functions share constant tables and keep no state between calls.
 */
#include "engine/ffmpeg_errors.h"

#include <QMap>
#include <QStringList>

namespace quarnel::engine {

namespace {

// t() returns ko only when the language is exactly "ko" and en otherwise, so an entry needs both
// texts.
struct Texts {
    QString ko;
    QString en;
};

// The bilingual messages. This table belongs to the engine and is separate from the
// interface's string catalogue.
const QMap<QString, Texts> TEXT = {
    {QStringLiteral("invalid_data"),
     {QStringLiteral(u"지원하지 않는 비디오 형식이거나 파일이 손상되었습니다.\n"
                     u"다른 MP4\u00b7MOV 파일을 선택해 주세요."),
      QStringLiteral("This video format is not supported or the file may be damaged.\n"
                     "Please choose another MP4 or MOV file.")}},
    {QStringLiteral("no_video"),
     {QStringLiteral(u"비디오 스트림을 찾을 수 없습니다. 다른 파일을 선택해 주세요."),
      QStringLiteral("No video stream was found. Please choose another file.")}},
    {QStringLiteral("file_missing"),
     {QStringLiteral(u"입력 파일을 찾을 수 없습니다."),
      QStringLiteral("The input file could not be found.")}},
    {QStringLiteral("file_empty"),
     {QStringLiteral(u"입력 파일이 비어 있습니다."), QStringLiteral("The input file is empty.")}},
    {QStringLiteral("unreadable"),
     {QStringLiteral(u"이 파일을 읽을 수 없습니다. 다른 비디오 파일을 선택해 주세요.\n"
                     u"(일부 코덱\u00b7컨테이너는 지원되지 않을 수 있습니다.)"),
      QStringLiteral("This file could not be read. Please choose another video file.\n"
                     "(Some codecs or containers are not supported.)")}},
    {QStringLiteral("hw_nvenc"),
     {QStringLiteral(u"GPU(NVENC) 인코딩에 실패했습니다.\n"
                     u"인코더를 H.264 (CPU) 또는 H.265 (CPU)로 바꾼 뒤 다시 시도해 주세요."),
      QStringLiteral("GPU (NVENC) encoding failed.\n"
                     "Switch the encoder to H.264 (CPU) or H.265 (CPU) and try again.")}},
    {QStringLiteral("hw_vtb"),
     {QStringLiteral(u"VideoToolbox 인코딩에 실패했습니다.\n"
                     u"H.264 (CPU) 또는 H.265 (CPU)로 다시 시도해 주세요."),
      QStringLiteral("VideoToolbox encoding failed.\n"
                     "Try again with H.264 (CPU) or H.265 (CPU).")}},
    {QStringLiteral("generic"),
     {QStringLiteral(u"변환에 실패했습니다. 다른 파일이나 설정으로 다시 시도해 주세요."),
      QStringLiteral("Conversion failed. Please try another file or settings.")}},
};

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
};

// The comparison is case-sensitive: the caller lowers the haystack first, and the markers have to
// be written in lower case. An empty needle would match every text.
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
    // Walks back from the end, so the work depends on the limit and not on the length of the text.
    // For "a", an emoji stored as a surrogate pair and "b", a limit of 2 moves pos from 4 to 3 and
    // then over both halves to 1, which keeps the emoji and "b".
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

QString t(const QString& key, const QString& lang) {
    auto it = TEXT.constFind(key);
    if (it == TEXT.constEnd()) {
        // The iterator is dereferenced below without another check, so the "generic" entry must
        // stay in TEXT.
        it = TEXT.constFind(QStringLiteral("generic"));
    }
    return lang == QLatin1String("ko") ? it->ko : it->en;
}

// Both hints can come back together; user_facing_encode_error() settles which one wins.
QSet<QString> stderr_hints(const QString& stderr_text) {
    const QString lowered = stderr_text.toLower();
    QSet<QString> hints;
    if (contains_any(lowered, INVALID_DATA_MARKERS)) {
        hints.insert(QStringLiteral("invalid_data"));
    }
    if (contains_any(lowered, NO_VIDEO_MARKERS)) {
        hints.insert(QStringLiteral("no_video"));
    }
    return hints;
}

} // namespace detail

// Values up to 2147483647 come back as they are, negative ones included. Above that 2^32 is taken
// off: 4294967295 becomes -1, and 3199971767 becomes -1094995529, the signed form that
// user_facing_encode_error() compares with.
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

QString user_facing_encode_error(const QString& stderr_text, qint64 returncode, const QString& lang,
                                 const QString& encoder_id) {
    // The first match wins, and the encoder comes last, so a damaged input under an "nvenc_"
    // encoder is reported as bad data and not as a GPU failure. An exit code of 0 gets no special
    // treatment: it falls through to the text and the encoder like any other code.
    const auto pick_key = [&]() -> QString {
        if (normalize_exit_code(returncode) == detail::AVERROR_INVALIDDATA_SIGNED) {
            return QStringLiteral("invalid_data");
        }
        const QSet<QString> hints = detail::stderr_hints(stderr_text);
        if (hints.contains(QStringLiteral("invalid_data"))) {
            return QStringLiteral("invalid_data");
        }
        if (hints.contains(QStringLiteral("no_video"))) {
            return QStringLiteral("no_video");
        }
        if (encoder_id.startsWith(QLatin1String("nvenc_"))) {
            return QStringLiteral("hw_nvenc");
        }
        if (encoder_id.startsWith(QLatin1String("vtb_"))) {
            return QStringLiteral("hw_vtb");
        }
        return QStringLiteral("generic");
    };
    return detail::t(pick_key(), lang);
}

QString log_detail_for_failure(const QString& stderr_text, qint64 returncode) {
    QString detail_text =
        QStringLiteral("[ffmpeg] exit code: %1 (normalized: %2)")
            .arg(QString::number(returncode), QString::number(normalize_exit_code(returncode)));
    // Trimmed before the cut, so that blank lines at the end do not use up the 4000 code points.
    const QString trimmed = stderr_text.trimmed();
    if (!trimmed.isEmpty()) {
        detail_text += QLatin1Char('\n');
        detail_text += last_code_points(trimmed, LOG_DETAIL_MAX_CODE_POINTS);
    }
    return detail_text;
}

} // namespace quarnel::engine
