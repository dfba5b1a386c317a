/*
 * Converts one phone-like clip to several video containers and to GIF, then checks which tags,
 * what orientation and which file date arrive in the result. The clip is made, dated and measured
 * once before the tests, which then share it and compare each output with those values. A
 * conversion test picks a clean output path, starts a recorded job, waits for it to end, and only
 * then probes the file and reads the log. Other tests call the argument builders and the file date
 * helpers directly, with no conversion.
 */
#include "engine/media/kept_metadata.h"
#include "engine/tools/file_times.h"
#include "engine/video/video_command.h"

#include "job_harness.h"
#include "support/media.h"
#include "support/option_ids.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quarnel;
using namespace quarnel::engine;

namespace {

// The input's file date: a clip filmed years ago and copied off the phone unchanged.
const QDateTime FILMED = QDateTime(QDate(2021, 6, 5), QTime(14, 30, 15), Qt::UTC);

// Qt sets a file time only on an open file. ReadWrite opens it without cutting the content, which
// WriteOnly alone would do; it also creates a file that does not exist. False means that either
// the opening or the dating failed.
bool set_modified(const QString& path, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

// A substring match, so both "location" and "com.apple.quicktime.location.iso6709" are found. It
// is case-sensitive: a key has to hold the word in lower case to be listed.
QStringList location_keys_in(const QMap<QString, QString>& tags) {
    QStringList keys;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (it.key().contains(QLatin1String("location"))) {
            keys << it.key();
        }
    }
    return keys;
}

} // namespace

class TestKeptMetadata : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString camera_; // a phone's MOV: tags, a quarter turn, an old file date
    // Stays -1 until initTestCase has measured the clip, and that slot insists on a value of 0 or
    // more, so later comparisons cannot match on the initial value.
    int upright_quarter_ = -1;

    // Gives a path with nothing at it. The result of the removal is ignored because a missing file
    // is the normal case; a leftover would let a test inspect an earlier result.
    QString fresh_output(const QString& name) const {
        const QString out = room_.path(name);
        QFile::remove(out);
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(room_.enter());
        camera_ = room_.path("camera.mov");
        QVERIFY(media::make_camera_clip(camera_));
        // Dated after the clip is written, since writing would move the modified time to the
        // present.
        QVERIFY(set_modified(camera_, FILMED));
        const media::TagInfo input = media::probe_tags(camera_);
        QVERIFY(input.ok);
        // The clip is what a phone gives: a matrix that turns it, and a location to leave out.
        QCOMPARE(input.rotation.value_or(0), 90);
        QVERIFY(input.format.value("location").startsWith("+37.5665+126.9780"));
        // What a player shows: the white quarter after the turn.
        upright_quarter_ = media::brightest_quarter(camera_, true);
        QVERIFY(upright_quarter_ >= 0);
        // The two quarters have to differ. If the turn did not move the white quarter, a result
        // that had lost its rotation would pass the picture checks below.
        QVERIFY(upright_quarter_ != media::brightest_quarter(camera_, false));
    }

    void location_only_goes_when_not_kept() {
        const QStringList dropped = metadata_args(QStringLiteral("a.mp4"), false);
        const QStringList kept = metadata_args(QStringLiteral("a.mp4"), true);
        // An empty value after the equals sign makes ffmpeg delete the tag. The location has two
        // names, so each needs its own deletion.
        QVERIFY(dropped.contains(QStringLiteral("location=")));
        QVERIFY(dropped.contains(QStringLiteral("com.apple.quicktime.location.ISO6709=")));
        // Keeping the location takes no argument of its own: the general copy of the metadata
        // brings it along, so none may mention it.
        for (const QString& arg : kept) {
            QVERIFY2(!arg.contains(QLatin1String("location")), qPrintable(arg));
        }
        QCOMPARE(kept.mid(0, 2), (QStringList{"-map_metadata", "0"}));
        // GIF gets no metadata arguments even when the location is to go, and the upper-case
        // extension shows that case does not matter.
        QVERIFY(metadata_args(QStringLiteral("a.GIF"), false).isEmpty());
    }

    void one_movflags_carries_both_flags() {
        // The new flag is joined to the value already there instead of adding a second option:
        // "+faststart" becomes "+faststart+use_metadata_tags". An empty list, as for MKV, stays
        // empty.
        QCOMPARE(with_metadata_tags(muxer_args(QStringLiteral("a.MOV"))),
                 (QStringList{"-movflags", "+faststart+use_metadata_tags"}));
        QVERIFY(with_metadata_tags(muxer_args(QStringLiteral("a.mkv"))).isEmpty());
        const QStringList args =
            build_ffmpeg_args(QStringLiteral("in.mov"), QStringLiteral("out.mp4"), EncodeOptions(),
                              QStringLiteral("/tmp/progress.txt"));
        // Counts over the whole command line, where the muxer flags and the metadata flag come
        // together.
        QCOMPARE(args.count(QStringLiteral("-movflags")), 1);
    }

    // Every container and every goal, through the real ffmpeg: what the container can hold
    // arrives unchanged (the same instants, no shift of zone), the location only when kept, the
    // picture upright, and the file dated as the input.
    void video_keeps_what_its_container_holds_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<bool>("keep_location");
        // Five formats with three goals each and one row that keeps the location: 5 × (3 + 1) = 20
        // conversions.
        for (const char* format : {"mp4", "mov", "m4v", "mkv", "avi"}) {
            for (const char* goal : {"optimal", "quality", "fit"}) {
                QTest::addRow("%s %s", format, goal) << QString(format) << QString(goal) << false;
            }
            QTest::addRow("%s keeping the location", format)
                << QString(format) << QStringLiteral("optimal") << true;
        }
    }

    void video_keeps_what_its_container_holds() {
        QFETCH(QString, format);
        QFETCH(QString, goal);
        QFETCH(bool, keep_location);
        EncodeOptions opts;
        quarnel::test_ids::take_goal(opts, QString(goal));
        opts.format = quarnel::engine::choice_or(QString(format), opts.format);
        // The size check below expects 48×64, so the small picture must not be scaled up.
        opts.never_enlarge = true;
        opts.keep_location = keep_location;
        // The name carries the row's values, so rows do not share an output: "mp4 fit" writes
        // kept_fit_0_mp4.mp4.
        const QString out = fresh_output(
            QStringLiteral("kept_%1_%2_%3.%4").arg(goal).arg(keep_location).arg(format, format));
        const Recorder rec = start_video(camera_, out, opts, QStringLiteral("en"));
        // An empty string does not mean that the conversion succeeded: the stopped job further
        // down gets one too. The ending is therefore checked separately.
        QCOMPARE(finish_job(*rec), QString());
        QVERIFY2(rec->ending() == JobRecorder::Ending::Succeeded,
                 qPrintable(rec->log_text().right(1500)));

        const media::TagInfo tags = media::probe_tags(out);
        QVERIFY(tags.ok);
        // The expectations follow from the output path through the engine's own classification,
        // not from a list of formats kept here.
        const MetadataRoom room = metadata_room(out);
        if (room == MetadataRoom::Everything) {
            QCOMPARE(tags.format.value("creation_time"), QString(media::camera::CREATION_TIME));
            QCOMPARE(tags.format.value("com.apple.quicktime.creationdate"),
                     QString(media::camera::QUICKTIME_DATE));
            QCOMPARE(tags.format.value("make"), QString(media::camera::MAKE));
            QCOMPARE(tags.format.value("model"), QString(media::camera::MODEL));
            QCOMPARE(tags.format.value("software"), QString(media::camera::SOFTWARE));
            QCOMPARE(tags.format.value("com.apple.quicktime.model"), QString(media::camera::MODEL));
            // The result has its own file type, not the input's brands as tags.
            QCOMPARE(tags.format.value("major_brand") == QLatin1String("qt  "), format == "mov");
        } else {
            QVERIFY(!tags.format.contains("creation_time"));
            QVERIFY(!tags.format.contains("make"));
        }
        // Outside the branch on purpose: title and comment are expected in all five containers,
        // also where the date and the maker are not.
        QCOMPARE(tags.format.value("title"), QString(media::camera::TITLE));
        QCOMPARE(tags.format.value("comment"), QString(media::camera::COMMENT));

        // The location may sit on the file or on the video stream, so both sets of tags are
        // searched.
        const QStringList location = location_keys_in(tags.format) + location_keys_in(tags.video);
        // Both conditions count. A row that asks to keep the location still expects none when the
        // container has less than full room for metadata.
        if (keep_location && room == MetadataRoom::Everything) {
            QCOMPARE(tags.format.value("com.apple.quicktime.location.iso6709"),
                     QString(media::camera::LOCATION));
            QVERIFY(tags.format.contains("location"));
        } else {
            QVERIFY2(location.isEmpty(), qPrintable(location.join(' ')));
        }

        // Upright as stored, so that a player without matrices shows it upright too.
        QVERIFY(tags.rotation.value_or(0) % 360 == 0);
        QCOMPARE(tags.width, 48);
        QCOMPARE(tags.height, 64);
        // Compares the output's picture as stored with the input's picture after its turn, so the
        // rotation must be in the pixels and not in a matrix.
        QCOMPARE(media::brightest_quarter(out, false), upright_quarter_);

        QCOMPARE(QFileInfo(out).lastModified().toUTC(), FILMED);
        QCOMPARE(QFileInfo(camera_).lastModified().toUTC(), FILMED);
        QVERIFY(rec->lines_starting("[note] The result's modified time").isEmpty());
        // The expected line is built from the same output, choice and language as the job, so the
        // log must hold exactly that text.
        QCOMPARE(rec->log_lines().contains(kept_metadata_line(out, keep_location, "en")), true);
    }

    void gif_keeps_the_file_date_data() {
        QTest::addColumn<QString>("goal");
        QTest::newRow("optimal") << QStringLiteral("optimal");
        QTest::newRow("fit") << QStringLiteral("fit");
    }

    void gif_keeps_the_file_date() {
        QFETCH(QString, goal);
        GifOptions opts;
        quarnel::test_ids::take_goal(opts, QString(goal));
        opts.never_enlarge = true;
        const QString out = fresh_output(QStringLiteral("kept_%1.gif").arg(goal));
        const Recorder rec = start_gif(camera_, out, opts, QStringLiteral("en"));
        QCOMPARE(finish_job(*rec), QString());
        QVERIFY2(rec->ending() == JobRecorder::Ending::Succeeded,
                 qPrintable(rec->log_text().right(1500)));
        QCOMPARE(QFileInfo(out).lastModified().toUTC(), FILMED);
        const media::TagInfo tags = media::probe_tags(out);
        QCOMPARE(tags.width, 48);
        QCOMPARE(tags.height, 64);
        QCOMPARE(media::brightest_quarter(out, false), upright_quarter_);
        // GIF has no choice about the location here, so the line is the one for a location that is
        // not kept.
        QVERIFY(rec->log_lines().contains(kept_metadata_line(out, false, "en")));
    }

    // A job stopped once ffmpeg has written the whole file leaves nothing: no result with a
    // borrowed date, and the input as it was.
    void stopped_job_leaves_no_dated_file() {
        const QString out = fresh_output(QStringLiteral("stopped.mp4"));
        EncodeOptions opts;
        opts.never_enlarge = true;
        const Recorder rec = start_video(camera_, out, opts, QStringLiteral("en"),
                                         [](const QString& line, RecordedJob& job) {
                                             // ffmpeg has exited when this line is logged, but the
                                             // job has not ended yet. Stopping here hits the gap
                                             // between a complete file and a finished job.
                                             if (line.startsWith("[ffmpeg] exited with code")) {
                                                 job.job().stop();
                                             }
                                         });
        QCOMPARE(finish_job(*rec), QString());
        QVERIFY(rec->was_stopped());
        // fresh_output cleared the path beforehand, so a file found here could only come from the
        // stopped job.
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(QFileInfo(camera_).lastModified().toUTC(), FILMED);
    }

    void file_times_follow_the_source() {
        const QString from = room_.path("times_from.bin");
        const QString to = room_.path("times_to.bin");
        for (const QString& path : {from, to}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        // The 600 milliseconds show that the copy keeps fractions of a second; a copy cut to whole
        // seconds would fail the comparisons below.
        const QDateTime old = QDateTime(QDate(2019, 1, 2), QTime(3, 4, 5, 600), Qt::UTC);
        QVERIFY(set_modified(from, old));
        const FileTimesCopied copied = copy_file_times(from, to);
        // With no copied time, value_or gives an invalid date, which fails the comparison instead
        // of throwing.
        QCOMPARE(copied.modified.value_or(QDateTime()), old);
        QCOMPARE(QFileInfo(to).lastModified().toUTC(), old);
        QCOMPARE(QFileInfo(to).size(), 1); // the content is left alone
        // Nothing to take the date from, or nothing to give it to: nothing happens.
        QVERIFY(!copy_file_times(room_.path("none"), to).modified);
        QVERIFY(!copy_file_times(from, room_.path("none")).modified);
        // Guards against opening a missing target in a mode that creates it: a failed copy must
        // not leave an empty file.
        QVERIFY(!QFileInfo::exists(room_.path("none")));
    }

    void birth_time_is_set_where_the_system_allows() {
        // The system is passed as an argument, so all three answers can be checked on whichever
        // system runs the test.
        QVERIFY(sets_birth_time(Os::Windows));
        QVERIFY(!sets_birth_time(Os::Linux));
        QVERIFY(!sets_birth_time(Os::MacOS));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestKeptMetadata)
#include "test_kept_metadata.moc"
