#include "engine/tools/ffmpeg_errors.h"

#include "engine/media/path_utils.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace quarnel::engine {

namespace {

struct Texts {
    QString ko;
    QString en;
};

// The bilingual messages. This table belongs to the engine and is separate from the
// interface's string catalogue. Built on first use, so that other files' globals may use it.
const QMap<QString, Texts>& text_table() {
    static const QMap<QString, Texts> table = {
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
        {QStringLiteral("input_is_folder"),
         {QStringLiteral(u"입력이 비디오 파일이 아니라 폴더입니다. 비디오 파일을 선택해 주세요."),
          QStringLiteral("The input is a folder, not a video file. Please choose a video file.")}},
        {QStringLiteral("file_empty"),
         {QStringLiteral(u"입력 파일이 비어 있습니다."),
          QStringLiteral("The input file is empty.")}},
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
        {QStringLiteral("disk_full"),
         {QStringLiteral(u"디스크 공간이 부족해 출력 파일을 저장할 수 없습니다.\n"
                         u"공간을 확보한 뒤 다시 시도해 주세요."),
          QStringLiteral("There is not enough disk space for the output file.\n"
                         "Free up some space and try again.")}},
        {QStringLiteral("output_unwritable"),
         {QStringLiteral(
              u"출력 폴더에 파일을 만들 수 없습니다.\n"
              u"폴더의 쓰기 권한을 확인하거나, 비디오를 쓰기 가능한 폴더로 옮겨 주세요."),
          QStringLiteral("The output folder cannot be written to.\n"
                         "Check the folder's permissions, or move the video to a folder you can "
                         "write to.")}},
        {QStringLiteral("ffmpeg_missing"),
         {QStringLiteral(u"FFmpeg를 찾을 수 없거나 실행할 수 없습니다.\n"
                         u"FFmpeg를 설치하거나(예: \"sudo apt install ffmpeg\" 또는 ffmpeg.org) "
                         u"QUARNEL_FFMPEG 환경 변수에 ffmpeg 실행 파일의 경로를 지정해 주세요."),
          QStringLiteral("FFmpeg could not be found or started.\n"
                         "Install it (e.g. \"sudo apt install ffmpeg\", or from ffmpeg.org) or set "
                         "the QUARNEL_FFMPEG variable to the path of the ffmpeg program.")}},
        {QStringLiteral("killed_by_system"),
         {QStringLiteral(u"시스템이 FFmpeg를 강제로 멈췄습니다(대개 메모리가 부족할 때입니다).\n"
                         u"더 짧은 구간이나 더 작은 가로 크기로 다시 시도해 주세요."),
          QStringLiteral("The system stopped FFmpeg, usually because memory ran out.\n"
                         "Try again with a shorter stretch or a smaller width.")}},
        {QStringLiteral("gifsicle_missing"),
         {QStringLiteral(
              u"'가장 작게'에는 gifsicle 프로그램이 필요합니다.\n"
              u"설치해 주세요(예: \"sudo apt install gifsicle\", macOS는 \"brew install "
              u"gifsicle\"). 또는 QUARNEL_GIFSICLE 환경 변수에 그 경로를 지정해 주세요."),
          QStringLiteral(
              "'Smallest' needs the gifsicle program.\n"
              "Install it (e.g. \"sudo apt install gifsicle\", or \"brew install "
              "gifsicle\" on macOS) or set the QUARNEL_GIFSICLE variable to its path.")}},
    };
    return table;
}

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

QString t(const QString& key, const QString& lang) {
    const QMap<QString, Texts>& table = text_table();
    auto it = table.constFind(key);
    if (it == table.constEnd()) {
        it = table.constFind(QStringLiteral("generic"));
    }
    return lang == QLatin1String("ko") ? it->ko : it->en;
}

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

QString user_facing_encode_error(const QString& stderr_text, qint64 returncode, const QString& lang,
                                 const QString& encoder_id, const QString& input_path,
                                 const QString& output_path) {
    const auto pick_key = [&]() -> QString {
        if (normalize_exit_code(returncode) == detail::AVERROR_INVALIDDATA_SIGNED) {
            return QStringLiteral("invalid_data");
        }
        // A child ended by SIGKILL that nobody here asked for (a stop ends a job before its
        // exit code is read): the system took it down, as it does when memory runs out.
        if (returncode == -detail::SIGKILL_SIGNAL) {
            return QString(message_keys::KILLED_BY_SYSTEM);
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
    const QString trimmed = stderr_text.trimmed();
    if (!trimmed.isEmpty()) {
        detail_text += QLatin1Char('\n');
        detail_text += last_code_points(trimmed, LOG_DETAIL_MAX_CODE_POINTS);
    }
    return detail_text;
}

} // namespace quarnel::engine
