/*
 * Makes small media files by running the machine's ffmpeg as a child process, and reads files back
 * through ffprobe or ffmpeg so that a test can check what they hold. A maker builds an argument
 * list, hands it to run() and turns a non-zero exit code into a failed test plus a false return.
 * The functions that read a file don't fail the test themselves: trouble shows as ok left false,
 * -1, no value or empty fields, which the caller has to check. State outlives a call in files
 * alone, such as the clips that ClipStock keeps in its temporary directory.
 */
#include "support/media.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace media {

namespace {

// The exit code stays -1 when the program did not start, ran out of time or crashed, so one test
// against 0 covers those cases too. After a failed start or a timeout both outputs are empty.
struct Run {
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program has ended. The arguments go over as a list without a shell, so paths
// and filter texts with spaces or brackets need no quoting.
Run run(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    Run result;
    // Waiting for the end also collects both output pipes into QProcess's buffers, so a program
    // that prints a lot does not stall on a full pipe. The limit for the run is 120 s; the start
    // has Qt's default limit.
    if (!proc.waitForStarted() || !proc.waitForFinished(120000)) {
        proc.kill();
        // Gives the killed process time to go before the QProcess is destroyed, which must not
        // happen while it still runs. After a failed start there is nothing to wait for and this
        // returns at once.
        proc.waitForFinished();
        return result;
    }
    // exitCode() means nothing after a crash, so a crash is reported as -1.
    result.exit_code = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    result.out = proc.readAllStandardOutput();
    result.err = proc.readAllStandardError();
    return result;
}

} // namespace

// An empty path goes on into run(), where the start fails: a missing ffmpeg therefore ends as exit
// code -1 with no error text.
QString system_ffmpeg() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}
QString system_ffprobe() {
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

// Picture and sound are separate lavfi inputs, added as the shape asks. At least one of the two
// has to be on, as ffmpeg refuses to run without an input. No codec is named, so ffmpeg takes its
// defaults for the extension of path.
bool make_clip(const QString& path, const ClipShape& clip) {
    const QString seconds = QString::number(clip.seconds);
    // -nostdin keeps ffmpeg from reading the test's input, -y replaces an existing file without
    // asking, and the log level keeps the error text down to what belongs in the failure message.
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
    if (clip.video) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("testsrc=size=%1x%2:rate=%3:duration=%4")
                    .arg(clip.width)
                    .arg(clip.height)
                    .arg(clip.fps)
                    .arg(seconds);
    }
    if (clip.audio) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=22050:duration=%1").arg(seconds);
    }
    // testsrc delivers RGB, which an encoder might otherwise store with full colour resolution.
    // yuv420p halves the colour planes both ways, so width and height should be even. Without a
    // picture the option has nothing to act on.
    if (clip.video) {
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    }
    // Placed after the inputs, -t limits the output, so picture and sound stop at the same length.
    // The path comes last because ffmpeg applies the options before a file name to that file.
    args << QStringLiteral("-t") << seconds << path;
    const Run result = run(system_ffmpeg(), args);
    if (result.exit_code != 0) {
        // qFail marks the running test as failed but does not leave it, so the false return is
        // what lets the caller stop.
        QTest::qFail(qPrintable(QStringLiteral("could not make clip %1: %2")
                                    .arg(path, QString::fromUtf8(result.err))),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

// The name is both the key of the stock and the file name in dir_, so its extension chooses the
// container. The shape counts on first use alone: asking for the same name with another shape
// gives the clip made first, so a different shape needs a different name.
bool ClipStock::copy_to(const QString& destination, const QString& name, const ClipShape& shape) {
    const QString made = dir_.filePath(name);
    if (!QFile::exists(made) && !make_clip(made, shape)) {
        return false;
    }
    // QFile::copy never overwrites, so a destination that already exists fails the test.
    if (!QFile::copy(made, destination)) {
        QTest::qFail(qPrintable(QStringLiteral("could not copy %1 to %2").arg(made, destination)),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Opens one lavfi input for each colour and joins them with the concat filter. For red and blue at
// 0.5 s each, the filter is "[0][1]concat=n=2:v=1:a=0,format=yuv420p" and the clip lasts 1 s,
// changing colour at 0.5 s. An empty list gives no input and n=0, which ffmpeg rejects.
bool make_colour_clip(const QString& path, const QStringList& colours, double seconds_each) {
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
    QString inputs;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("color=c=%1:size=160x120:rate=10:duration=%2")
                    .arg(colours.at(i), QString::number(seconds_each));
        // ffmpeg numbers its inputs in the order of the -i options, so the label i belongs to the
        // colour just added and the segments keep the order of the list.
        inputs += QStringLiteral("[%1]").arg(i);
    }
    // The result of the filter has no label, so ffmpeg sends it to the one output file without a
    // -map.
    args << QStringLiteral("-filter_complex")
         << QStringLiteral("%1concat=n=%2:v=1:a=0,format=yuv420p").arg(inputs).arg(colours.size())
         << path;
    const Run result = run(system_ffmpeg(), args);
    if (result.exit_code != 0) {
        QTest::qFail(qPrintable(QStringLiteral("could not make clip %1: %2")
                                    .arg(path, QString::fromUtf8(result.err))),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

// The noise changes from frame to frame (allf=t), so the encoder cannot predict it from the frame
// before. Together with the low CRF and the ultrafast preset, which gives up compression for
// speed, this keeps the file large.
bool make_grain_clip(const QString& path, int width, int height, double seconds) {
    const QString source = QStringLiteral("testsrc2=s=%1x%2:r=25:d=%3,noise=alls=30:allf=t")
                               .arg(width)
                               .arg(height)
                               .arg(seconds);
    const Run result =
        run(system_ffmpeg(),
            {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
             QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
             QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
             QStringLiteral("ultrafast"), QStringLiteral("-crf"), QStringLiteral("16"),
             QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    if (result.exit_code != 0) {
        QTest::qFail(qPrintable(QStringLiteral("could not make clip %1: %2")
                                    .arg(path, QString::fromUtf8(result.err))),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

namespace {

// Runs the machine's ffmpeg quietly with these arguments; fails the calling test when it fails.
bool make_with(const QString& path, const QStringList& args) {
    // The caller's arguments hold the inputs first and the output options after them; the path is
    // added here as the last argument, so callers must not pass it in args.
    const Run result =
        run(system_ffmpeg(), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                                         QStringLiteral("-loglevel"), QStringLiteral("error"),
                                         QStringLiteral("-y")} +
                                 args + QStringList{path});
    if (result.exit_code != 0) {
        QTest::qFail(
            qPrintable(
                QStringLiteral("could not make %1: %2").arg(path, QString::fromUtf8(result.err))),
            __FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace

// The order of the -map options sets the order of the output streams: the still becomes 0, the
// moving clip 1 and the sound 2, which the MOTION_PHOTO constants rely on. Without them ffmpeg
// would keep just one of the two pictures. At one frame a second for 1 s, the still is a single
// frame.
bool make_motion_photo(const QString& path) {
    return make_with(path,
                     {QStringLiteral("-f"),       QStringLiteral("lavfi"),
                      QStringLiteral("-i"),       QStringLiteral("testsrc=s=1280x960:r=1:d=1"),
                      QStringLiteral("-f"),       QStringLiteral("lavfi"),
                      QStringLiteral("-i"),       QStringLiteral("testsrc2=s=320x240:r=30:d=3"),
                      QStringLiteral("-f"),       QStringLiteral("lavfi"),
                      QStringLiteral("-i"),       QStringLiteral("sine=frequency=440:duration=3"),
                      QStringLiteral("-map"),     QStringLiteral("0:v"),
                      QStringLiteral("-map"),     QStringLiteral("1:v"),
                      QStringLiteral("-map"),     QStringLiteral("2:a"),
                      QStringLiteral("-c:v"),     QStringLiteral("libx264"),
                      QStringLiteral("-preset"),  QStringLiteral("veryfast"),
                      QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("-c:a"),     QStringLiteral("aac")});
}

// The colours are set in three places that have to agree: zscale converts the pixels, the x265
// parameters describe them in the HEVC stream, and the -color options describe them to ffmpeg. A
// change to one alone gives a clip whose tags don't match its picture.
bool make_hdr_clip(const QString& path, Hdr transfer) {
    const bool pq = transfer == Hdr::Pq;
    // zscale, x265 and ffmpeg all know the two transfers by these names, so one text serves all
    // three.
    const QString trc = pq ? QStringLiteral("smpte2084") : QStringLiteral("arib-std-b67");
    // x265 keeps a log of its own that ffmpeg's -loglevel does not reach, hence the separate
    // log-level.
    QString params =
        QStringLiteral("log-level=error:colorprim=bt2020:colormatrix=bt2020nc:transfer=") + trc;
    // Just the PQ clip gets static light levels. x265 takes the mastering luminance in steps of
    // 0.0001 nits, so 10000000 stands for 1000 nits and the minimum of 1 for 0.0001 nits.
    if (pq) {
        params += QStringLiteral(":hdr10=1:max-cll=1000,400:master-display="
                                 "G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)"
                                 "L(10000000,1)");
    }
    // tin, pin and min state what the test picture is to be read as, instead of leaving it to tags
    // on the frames. npl=100 sets the brightness of its white to 100 nits. The hvc1 tag replaces
    // ffmpeg's default hev1, which Apple's players don't accept.
    return make_with(
        path,
        {QStringLiteral("-f"),
         QStringLiteral("lavfi"),
         QStringLiteral("-i"),
         QStringLiteral("testsrc2=s=480x270:r=10:d=2"),
         QStringLiteral("-vf"),
         QStringLiteral("zscale=tin=bt709:pin=bt709:min=bt709:t=%1:p=bt2020:m=bt2020nc:npl=100,"
                        "format=yuv420p10le")
             .arg(trc),
         QStringLiteral("-c:v"),
         QStringLiteral("libx265"),
         QStringLiteral("-preset"),
         QStringLiteral("ultrafast"),
         QStringLiteral("-x265-params"),
         params,
         QStringLiteral("-color_primaries"),
         QStringLiteral("bt2020"),
         QStringLiteral("-color_trc"),
         trc,
         QStringLiteral("-colorspace"),
         QStringLiteral("bt2020nc"),
         QStringLiteral("-tag:v"),
         QStringLiteral("hvc1")});
}

// CRF 51 is the coarsest setting x264 has for 8-bit video, and a keyframe distance of 9999 leaves
// a single keyframe in clips of up to about 333 s at 30 frames a second.
bool make_black_clip(const QString& path, double seconds) {
    // Both sources get the same length text, so picture and sound end together.
    const QString length = QString::number(seconds);
    return make_with(
        path, {QStringLiteral("-f"),       QStringLiteral("lavfi"),
               QStringLiteral("-i"),       QStringLiteral("color=black:s=320x240:r=30:d=") + length,
               QStringLiteral("-f"),       QStringLiteral("lavfi"),
               QStringLiteral("-i"),       QStringLiteral("anullsrc=r=44100:cl=mono:d=") + length,
               QStringLiteral("-c:v"),     QStringLiteral("libx264"),
               QStringLiteral("-crf"),     QStringLiteral("51"),
               QStringLiteral("-g"),       QStringLiteral("9999"),
               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
               QStringLiteral("-c:a"),     QStringLiteral("aac"),
               QStringLiteral("-b:a"),     QStringLiteral("8k"),
               QStringLiteral("-shortest")});
}

// Primaries, transfer and matrix are all tagged smpte170m; probe_colour reads the three back as
// separate fields.
bool make_bt601_clip(const QString& path) {
    return make_with(path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc2=s=320x240:r=10:d=1"), QStringLiteral("-c:v"),
                            QStringLiteral("libx264"), QStringLiteral("-preset"),
                            QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                            QStringLiteral("yuv420p"), QStringLiteral("-color_primaries"),
                            QStringLiteral("smpte170m"), QStringLiteral("-color_trc"),
                            QStringLiteral("smpte170m"), QStringLiteral("-colorspace"),
                            QStringLiteral("smpte170m")});
}

bool make_raw_h264(const QString& path) {
    return make_with(path,
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=s=320x240:r=25:d=4"), QStringLiteral("-c:v"),
                      QStringLiteral("libx264"), QStringLiteral("-preset"),
                      QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-f"), QStringLiteral("h264")});
}

// Opening with Truncate also empties a file that was there before. A failure is just returned:
// unlike the ffmpeg makers, this does not fail the test.
bool make_empty_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// Writes a whole 2 s clip to the scratch directory, then copies its first half to path. The
// directory must exist. The whole clip stays there under a fixed name, and the next call with the
// same directory replaces it. Failing to make the clip fails the test through make_clip, while a
// failed read or write is just returned as false.
bool make_truncated_clip(const QString& path, const QString& scratch_dir) {
    const QString whole = scratch_dir + QStringLiteral("/whole_for_truncation.mov");
    ClipShape clip;
    clip.seconds = 2.0;
    if (!make_clip(whole, clip)) {
        return false;
    }
    QFile in(whole);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A .mov written by ffmpeg keeps its index (moov) at the end: cutting the file in half
    // leaves a container whose index is missing.
    const QByteArray head = in.read(in.size() / 2);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // write() returns the number of bytes taken or -1, so the comparison catches both a short
    // write and an error. A whole clip of 10001 bytes gives a head of 5000.
    return out.write(head) == head.size();
}

// A file that ffprobe can't read gives the default ProbeInfo with ok false. ok says that ffprobe
// succeeded, not that a stream was found: without a video stream the codec is empty and the size
// 0x0.
ProbeInfo probe(const QString& path, bool count_frames) {
    QStringList args{
        QStringLiteral("-v"),   QStringLiteral("error"),        QStringLiteral("-print_format"),
        QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams")};
    // Counting makes ffprobe decode the whole video, so it is left to callers that need the
    // number.
    if (count_frames) {
        args << QStringLiteral("-count_frames");
    }
    args << path;
    const Run result = run(system_ffprobe(), args);
    ProbeInfo info;
    if (result.exit_code != 0) {
        return info;
    }
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    info.ok = true;
    info.format_name = root.value(QStringLiteral("format"))
                           .toObject()
                           .value(QStringLiteral("format_name"))
                           .toString();
    info.duration = root.value(QStringLiteral("format"))
                        .toObject()
                        .value(QStringLiteral("duration"))
                        .toString()
                        .toDouble();
    for (const QJsonValue& value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        // The codec name doubles as the mark that a stream of this kind was already taken, so
        // later ones don't overwrite it. For a motion photo, the size is that of the still.
        if (type == QLatin1String("video") && info.video_codec.isEmpty()) {
            info.video_codec = stream.value(QStringLiteral("codec_name")).toString();
            info.width = stream.value(QStringLiteral("width")).toInt();
            info.height = stream.value(QStringLiteral("height")).toInt();
            // Text in the JSON, unlike width and height. It is absent unless counting was asked
            // for, which leaves 0.
            info.frames = stream.value(QStringLiteral("nb_read_frames")).toString().toInt();
        } else if (type == QLatin1String("audio") && info.audio_codec.isEmpty()) {
            info.audio_codec = stream.value(QStringLiteral("codec_name")).toString();
        }
    }
    return info;
}

namespace {

// For callers that call run() themselves. The path is the clip the test asked for, even when the
// failed run was writing an intermediate file.
bool ran_ok(const Run& result, const QString& path) {
    if (result.exit_code != 0) {
        QTest::qFail(qPrintable(QStringLiteral("could not make clip %1: %2")
                                    .arg(path, QString::fromUtf8(result.err))),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Key and value form one argument, so a value with a space, such as "Beach day", arrives whole.
QStringList tag_args(const QString& key, const QString& value) {
    return {QStringLiteral("-metadata"), key + QLatin1Char('=') + value};
}

// Keys that differ in case alone fall together, and the last one wins. QJsonObject goes through
// its keys in sorted order, capitals first, so of "TITLE" and "title" the second stays.
QMap<QString, QString> lower_keys(const QJsonObject& tags) {
    QMap<QString, QString> out;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        out.insert(it.key().toLower(), it.value().toString());
    }
    return out;
}

} // namespace

bool make_camera_clip(const QString& path) {
    // ffmpeg turns the picture upright when it encodes, so the matrix goes on in a second run
    // that copies the stream.
    const QString plain = path + QStringLiteral(".plain.mov");
    // The white box covers 32x24 of the 64x48 picture, exactly the top-left quarter, so
    // brightest_quarter can tell how the picture was turned.
    const Run picture =
        run(system_ffmpeg(),
            {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
             QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             // Grain and a high quality make the clip larger than any conversion of it, as a
             // phone's clips are, so that a result fitted under a size may stay below it.
             QStringLiteral("color=c=gray:size=64x48:rate=10:duration=1,"
                            "drawbox=x=0:y=0:w=32:h=24:color=white:t=fill,noise=alls=40:allf=t"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:sample_rate=22050:duration=1"),
             QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-crf"),
             QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
             QStringLiteral("-t"), QStringLiteral("1"), plain});
    if (!ran_ok(picture, path)) {
        return false;
    }
    // With -c copy the coded picture stays 64x48 as the first run wrote it; the rotate tag on the
    // first video stream just adds the turn to the container.
    QStringList args{QStringLiteral("-hide_banner"),
                     QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-i"),
                     plain,
                     QStringLiteral("-c"),
                     QStringLiteral("copy"),
                     QStringLiteral("-metadata:s:v:0"),
                     QStringLiteral("rotate=90")};
    // The same facts go in under plain and QuickTime keys. use_metadata_tags is what makes the MOV
    // writer keep keys it has no place of its own for, such as com.apple.quicktime.make; without
    // it they would be dropped.
    args << tag_args(QStringLiteral("creation_time"), QLatin1String(camera::CREATION_TIME))
         << tag_args(QStringLiteral("com.apple.quicktime.creationdate"),
                     QLatin1String(camera::QUICKTIME_DATE))
         << tag_args(QStringLiteral("title"), QLatin1String(camera::TITLE))
         << tag_args(QStringLiteral("comment"), QLatin1String(camera::COMMENT))
         << tag_args(QStringLiteral("make"), QLatin1String(camera::MAKE))
         << tag_args(QStringLiteral("model"), QLatin1String(camera::MODEL))
         << tag_args(QStringLiteral("software"), QLatin1String(camera::SOFTWARE))
         << tag_args(QStringLiteral("com.apple.quicktime.make"), QLatin1String(camera::MAKE))
         << tag_args(QStringLiteral("com.apple.quicktime.model"), QLatin1String(camera::MODEL))
         << tag_args(QStringLiteral("location"), QLatin1String(camera::LOCATION))
         << tag_args(QStringLiteral("com.apple.quicktime.location.ISO6709"),
                     QLatin1String(camera::LOCATION))
         << QStringLiteral("-movflags") << QStringLiteral("use_metadata_tags") << path;
    const Run tagged = run(system_ffmpeg(), args);
    // Removed before the result is looked at, so the intermediate clip also goes when tagging
    // failed.
    QFile::remove(plain);
    return ran_ok(tagged, path);
}

// Asks ffprobe just for the tags, the side data and a few stream fields. ok becomes true once
// ffprobe has succeeded, even if the file has no video stream; the video tags are then empty and
// the size stays 0x0.
TagInfo probe_tags(const QString& path) {
    TagInfo info;
    const Run result =
        run(system_ffprobe(),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format_tags:stream_tags:stream_side_data:"
                            "stream=codec_type,width,height"),
             QStringLiteral("-of"), QStringLiteral("json"), path});
    if (result.exit_code != 0) {
        return info;
    }
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    info.format = lower_keys(
        root.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject());
    for (const QJsonValue& value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        // Skips sound and other streams up to the first video stream; the break below ends the
        // search there.
        if (stream.value(QStringLiteral("codec_type")).toString() != QLatin1String("video")) {
            continue;
        }
        info.video = lower_keys(stream.value(QStringLiteral("tags")).toObject());
        info.width = stream.value(QStringLiteral("width")).toInt();
        info.height = stream.value(QStringLiteral("height")).toInt();
        for (const QJsonValue& side : stream.value(QStringLiteral("side_data_list")).toArray()) {
            const QJsonObject data = side.toObject();
            // Side data of other kinds has no rotation entry. Leaving the value unset lets a test
            // tell a file without a display matrix from one that turns by 0 degrees.
            if (data.contains(QStringLiteral("rotation"))) {
                info.rotation = data.value(QStringLiteral("rotation")).toInt();
            }
        }
        break;
    }
    info.ok = true;
    return info;
}

int brightest_quarter(const QString& path, bool autorotate) {
    // Decoded to a fixed 2x2 grey picture: each pixel is the average of its quarter.
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error")};
    // An option for the input, so it has to stand before -i.
    if (!autorotate) {
        args << QStringLiteral("-noautorotate");
    }
    // The picture goes to standard output as raw grey, one byte a pixel and row by row: four bytes
    // for top left, top right, bottom left and bottom right.
    args << QStringLiteral("-i") << path << QStringLiteral("-frames:v") << QStringLiteral("1")
         << QStringLiteral("-vf") << QStringLiteral("scale=2:2:flags=area") << QStringLiteral("-f")
         << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt") << QStringLiteral("gray")
         << QStringLiteral("-");
    const Run result = run(system_ffmpeg(), args);
    // The size check also covers a run that succeeded without giving a frame, and it keeps the
    // reads below within the array.
    if (result.exit_code != 0 || result.out.size() != 4) {
        return -1;
    }
    int brightest = 0;
    for (int i = 1; i < 4; ++i) {
        // QByteArray holds plain char, which may be signed: a brightness of 200 would then read as
        // -56 and lose to 90. Of equal quarters the first one stays.
        if (static_cast<unsigned char>(result.out.at(i)) >
            static_cast<unsigned char>(result.out.at(brightest))) {
            brightest = i;
        }
    }
    return brightest;
}

// Finds the length with probe(), then has ffmpeg measure the one frame at half of it. A file whose
// duration is unknown counts as 0 s long, so its first frame is measured.
std::optional<FrameColour> middle_frame_colour(const QString& path, const QString& chain) {
    const ProbeInfo info = probe(path);
    if (!info.ok) {
        return std::nullopt;
    }
    // The caller's chain runs first, so the measurement sees its result; the comma joins the two
    // parts and is left out when there is no chain. Height -2 keeps the proportions and rounds to
    // an even number: 480x270 becomes 640x360. metadata=print writes the figures to standard
    // output, which the quiet log level does not affect.
    QString filter = chain.isEmpty() ? QString() : chain + QLatin1Char(',');
    filter += QStringLiteral("scale=640:-2,signalstats,metadata=print:file=-");
    const Run result =
        run(system_ffmpeg(),
            {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
             QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-ss"),
             QString::number(info.duration / 2.0), QStringLiteral("-i"), path,
             QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-vf"), filter,
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // Takes the figure from the first line with this key: "lavfi.signalstats.YAVG=81.5" gives
    // 81.5. The equals sign in the search text keeps a key from matching a longer one that begins
    // the same way.
    const auto value = [&](const QByteArray& key) -> std::optional<double> {
        for (const QByteArray& line : result.out.split('\n')) {
            const int at = line.indexOf(QByteArray("lavfi.signalstats.") + key + '=');
            if (at >= 0) {
                return line.mid(line.indexOf('=', at) + 1).trimmed().toDouble();
            }
        }
        return std::nullopt;
    };
    const std::optional<double> saturation = value("SATAVG");
    const std::optional<double> luma = value("YAVG");
    // ffmpeg can succeed without passing a frame to the filter; the missing figures show that
    // case.
    if (result.exit_code != 0 || !saturation || !luma) {
        return std::nullopt;
    }
    return FrameColour{*saturation, *luma};
}

// The exit code is not looked at: a failed run leaves output that parses to an empty object, and
// the fields come back empty. The read interval ends after one packet, so -show_frames does not
// decode the whole clip.
ColourInfo probe_colour(const QString& path) {
    const Run result =
        run(system_ffprobe(),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
             QStringLiteral("v:0"), QStringLiteral("-show_streams"), QStringLiteral("-show_frames"),
             QStringLiteral("-read_intervals"), QStringLiteral("%+#1"),
             QStringLiteral("-print_format"), QStringLiteral("json"), path});
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    ColourInfo info;
    const QJsonObject stream = root.value(QStringLiteral("streams")).toArray().at(0).toObject();
    info.pix_fmt = stream.value(QStringLiteral("pix_fmt")).toString();
    info.profile = stream.value(QStringLiteral("profile")).toString();
    info.primaries = stream.value(QStringLiteral("color_primaries")).toString();
    info.transfer = stream.value(QStringLiteral("color_transfer")).toString();
    info.matrix = stream.value(QStringLiteral("color_space")).toString();
    // x265 writes the light levels as SEI, which the first frame carries.
    const QJsonObject frame = root.value(QStringLiteral("frames")).toArray().at(0).toObject();
    // Looks through the side data of the container's stream entry and then of the first frame. A
    // type that both carry is listed twice, so tests should look for a type rather than count
    // entries.
    for (const QJsonObject& holder : {stream, frame}) {
        for (const QJsonValue& side : holder.value(QStringLiteral("side_data_list")).toArray()) {
            info.side_data << side.toObject().value(QStringLiteral("side_data_type")).toString();
        }
    }
    return info;
}

} // namespace media
