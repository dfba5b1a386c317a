#include "engine/media/output_naming.h"
#include "engine/media/size_limit.h"
#include "engine/text/fit_texts.h"
#include "engine/text/log_text.h"

#include "job_harness.h"
#include "support/media.h"
#include "support/option_ids.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace quarnel;
using namespace quarnel::engine;

namespace {

struct Clip {
    int width = 640;
    int height = 360;
    int fps = 25;
    double seconds = 4.0;
    bool noisy = true; // grain on moving colours: hard to squeeze; without, an easy pattern
    bool audio = true;
};

// A clip made with lavfi sources at a high quality, so that fitting it has something to do.
bool make(const QString& path, const Clip& clip) {
    const QString size = QStringLiteral("%1x%2").arg(clip.width).arg(clip.height);
    const QString seconds = QString::number(clip.seconds);
    const QString video = clip.noisy
                              ? QStringLiteral("testsrc2=s=%1:r=%2:d=%3,noise=alls=30:allf=t")
                                    .arg(size, QString::number(clip.fps), seconds)
                              : QStringLiteral("testsrc2=s=%1:r=%2:d=%3")
                                    .arg(size, QString::number(clip.fps), seconds);
    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     video};
    if (clip.audio) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=f=440:d=") + seconds;
    }
    args << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
         << QStringLiteral("ultrafast") << QStringLiteral("-crf") << QStringLiteral("16")
         << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    if (clip.audio) {
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-shortest");
    }
    args << path;
    QProcess ffmpeg;
    ffmpeg.start(media::system_ffmpeg(), args);
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

EncodeOptions fit_options(qint64 limit, const QString& encoder = QStringLiteral("cpu_h264"),
                          const QString& resolution = QStringLiteral("720")) {
    EncodeOptions opts;
    quarnel::test_ids::take_goal(opts, QStringLiteral("fit"));
    opts.size_limit = limit;
    opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
    opts.resolution = quarnel::engine::choice_or(QString(resolution), opts.resolution);
    return opts;
}

qint64 size_of(const QString& path) {
    return QFileInfo(path).size();
}

// What a fit says in the log: the notes of the job's language.
bool logged(const Recorder& rec, FitText text) {
    const QString head = fit_text(text, QStringLiteral("en")).section(QLatin1Char('%'), 0, 0);
    return rec->log_text().contains(head);
}

// What is wrong with the steps a fit announced, or nothing: an estimate may come before the
// plan, whose passes are numbered 1, 2, ... of one count that never changes and is never passed,
// and tries may follow it; the log names each pass as the news does.
QString steps_problem(const Recorder& rec) {
    int planned = 0;
    int next = 1;
    bool retried = false;
    for (const JobStep& step : rec->steps()) {
        switch (step.kind) {
        case JobStep::Kind::Estimate:
            if (next > 1) {
                return QStringLiteral("an estimate inside the plan");
            }
            break;
        case JobStep::Kind::Pass:
            if (planned == 0) {
                planned = step.planned;
            }
            if (step.planned != planned || step.number != next || step.number > planned ||
                retried) {
                return QStringLiteral("pass %1/%2 after %3 of %4")
                    .arg(step.number)
                    .arg(step.planned)
                    .arg(next - 1)
                    .arg(planned);
            }
            ++next;
            break;
        case JobStep::Kind::Retry:
            if (next == 1) {
                return QStringLiteral("a try before the plan");
            }
            retried = true;
            break;
        }
    }
    if (rec->lines_starting(QStringLiteral("[pass ")).size() != next - 1) {
        return QStringLiteral("the log names other passes than the news");
    }
    return {};
}

} // namespace

class TestVideoFit : public QObject {
    Q_OBJECT

private:
    JobRoom room_;

    QString path(const QString& name) const { return room_.path(name); }

    QString clip(const QString& name, const Clip& shape) {
        const QString file = path(name);
        if (!QFileInfo::exists(file) && !make(file, shape)) {
            return {};
        }
        return file;
    }

    QString output_for(const QString& input, const EncodeOptions& opts) const {
        return unique_output_path(
            output_path_for(input, opts.format, opts.resolution, opts.goal, opts.size_limit));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(room_.enter());
        QVERIFY2(!media::system_ffmpeg().isEmpty(), "ffmpeg is needed");
    }

    void cleanup() { QVERIFY(process_watch::leftover_progress_files().isEmpty()); }

    // Squeezed results land between 90 % of the limit and the limit; results that fit as the
    // goal makes them are not blown up to the limit.
    void results_stay_under_the_limit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("noisy");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("squeezed");
        QTest::addColumn<double>("seconds");
        QTest::newRow("grain, H.264")
            << "grain.mp4" << 640 << true << "cpu_h264" << qint64(500'000) << true << 4.0;
        QTest::newRow("grain, H.265")
            << "grain.mp4" << 640 << true << "cpu_h265" << qint64(400'000) << true << 4.0;
        QTest::newRow("grain, bigger limit")
            << "grain.mp4" << 640 << true << "cpu_h264" << qint64(1'200'000) << true << 4.0;
        QTest::newRow("an easy pattern fits as it is")
            << "pattern.mp4" << 1280 << false << "cpu_h264" << qint64(3'000'000) << false << 4.0;
        // Long enough to be judged from samples before the plan is made.
        QTest::newRow("a longer clip, sampled first")
            << "grain_9s.mp4" << 320 << true << "cpu_h264" << qint64(600'000) << true << 9.0;
    }

    void results_stay_under_the_limit() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, noisy);
        QFETCH(QString, encoder);
        QFETCH(qint64, limit);
        QFETCH(bool, squeezed);
        QFETCH(double, seconds);
        const QString input = clip(name, {width, width * 9 / 16, 25, seconds, noisy, true});
        QVERIFY(!input.isEmpty());
        QVERIFY(size_of(input) > limit); // the clip itself does not fit
        const EncodeOptions opts = fit_options(limit, encoder);
        const QString output = output_for(input, opts);
        const Recorder rec = start_video(input, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        const qint64 size = size_of(output);
        QVERIFY2(size <= limit, qPrintable(QStringLiteral("%1 > %2").arg(size).arg(limit)));
        QCOMPARE(rec->outcome().size_limit, limit);
        // The last measurement in the log is the result beside the limit, as the window shows it.
        const SizeBesideLimit shown = size_beside_limit(size, limit);
        QCOMPARE(rec->lines_starting(QStringLiteral("[fit] result ")).last(),
                 fit_line(FitText::Measured, QStringLiteral("en"), shown.size, shown.limit));
        const QString steps = steps_problem(rec);
        QVERIFY2(steps.isEmpty(),
                 qPrintable(steps + QLatin1Char(QChar::LineFeed) + rec->log_text()));
        QCOMPARE(rec->steps().first().kind == JobStep::Kind::Estimate, seconds >= 8.0);
        // The log tells of the encodes the fit runs, not of constant quality alone.
        QVERIFY(rec->log_lines().contains(detail::log_text(detail::LogText::NoteFitTwoPass, "en")));
        QVERIFY(!rec->log_text().contains(QStringLiteral("Only constant quality")));
        if (squeezed) {
            QVERIFY2(size >= limit * 9 / 10,
                     qPrintable(QStringLiteral("%1 < 90 % of %2").arg(size).arg(limit)));
            QVERIFY(!logged(rec, FitText::FitsAsIs));
        } else {
            // One pass at the goal's quality, the same size as the goal on its own.
            QVERIFY(logged(rec, FitText::FitsAsIs));
            QCOMPARE(rec->lines_starting(QStringLiteral("[pass ")).size(), 1);
            EncodeOptions goal = opts;
            goal.goal = quarnel::engine::Goal::Optimal;
            const QString plain = path(QStringLiteral("plain.mp4"));
            QFile::remove(plain);
            const Recorder plain_rec = start_video(input, plain, goal);
            FINISH_JOB(plain_rec);
            QVERIFY(qAbs(size_of(plain) - size) <= size_of(plain) / 50);
        }
        QVERIFY(rec->outcome().notes.size() >= (squeezed ? 0 : 1));
    }

    // A thin budget steps down to a smaller picture, and a small input is never enlarged.
    void the_picture_never_grows_and_steps_down_when_starved_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("expected_width");
        QTest::newRow("720p in 400 KB steps down") << 1280 << "720" << qint64(400'000) << 854;
        QTest::newRow("1080p asked of a 320 wide clip") << 320 << "1080" << qint64(150'000) << 320;
    }

    void the_picture_never_grows_and_steps_down_when_starved() {
        QFETCH(int, width);
        QFETCH(QString, resolution);
        QFETCH(qint64, limit);
        QFETCH(int, expected_width);
        const QString input = clip(QStringLiteral("grain%1.mp4").arg(width),
                                   {width, width * 9 / 16, 25, 4.0, true, true});
        const EncodeOptions opts = fit_options(limit, QStringLiteral("cpu_h264"), resolution);
        const QString output = output_for(input, opts);
        const Recorder rec = start_video(input, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        QVERIFY(size_of(output) <= limit);
        const media::ProbeInfo info = media::probe(output);
        QCOMPARE(info.width, expected_width);
        QVERIFY(info.height <= width * 9 / 16);
        const bool stepped = expected_width < width;
        QCOMPARE(logged(rec, FitText::ResolutionLower), stepped);
        const QString notes = rec->outcome().notes.join(QLatin1Char('\n'));
        QCOMPARE(notes.contains(fit_text(FitText::ResolutionLower, QStringLiteral("en"))
                                    .section(QLatin1Char('%'), 0, 0)),
                 stepped);
        // The frame made goes with the outcome, and the note names it as the file has it.
        QCOMPARE(rec->outcome().frame, std::optional(FrameSize{info.width, info.height}));
        const QString made = QStringLiteral("%1\u00D7%2").arg(info.width).arg(info.height);
        QVERIFY2(!stepped || notes.contains(QStringLiteral(" to ") + made), qPrintable(notes));
    }

    // Sound that would eat the budget gets a lower bitrate, and the log says so.
    void sound_gives_way_when_it_would_take_a_quarter() {
        const QString input = clip(QStringLiteral("grain.mp4"), {640, 360, 25, 4.0, true, true});
        // ~200 kbps in all: the tone's ~60 kbps would take more than a quarter of it.
        const EncodeOptions opts = fit_options(105'000);
        const QString output = output_for(input, opts);
        const Recorder rec = start_video(input, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        QVERIFY(logged(rec, FitText::AudioLower));
        QVERIFY2(rec->log_text().contains(QStringLiteral("-b:a 48k")), qPrintable(rec->log_text()));
        QVERIFY(size_of(output) <= 105'000);
    }

    // A still picture needs far fewer bits than the fit's usual floor for its frame: it is
    // neither refused nor failed while its goal encode fits under the limit. Where the clip is
    // under the limit already and nothing gets under its own size, the smallest result within
    // the limit is kept, and the note says so truthfully.
    void a_still_clip_fits_where_its_goal_encode_does_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("below_floor"); // of the bits its frame usually needs
        QTest::addColumn<bool>("made");
        QTest::newRow("under the limit already") << 25.0 << qint64{100'000} << false << true;
        QTest::newRow("below the usual floor") << 120.0 << qint64{300'000} << true << true;
        QTest::newRow("below what its goal encode makes")
            << 120.0 << qint64{150'000} << true << false;
    }
    void a_still_clip_fits_where_its_goal_encode_does() {
        QFETCH(double, seconds);
        QFETCH(qint64, limit);
        QFETCH(bool, below_floor);
        QFETCH(bool, made);
        const QString input = path(QStringLiteral("black%1.mp4").arg(seconds));
        if (!QFile::exists(input)) {
            QVERIFY(media::make_black_clip(input, seconds));
        }
        const EncodeOptions opts = fit_options(limit);
        const QString output = output_for(input, opts);
        const Recorder rec = start_video(input, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        // Below the floor the goal's encode decides: no rate pass is tried.
        static const QRegularExpression rate_pass(QStringLiteral("encoding at \\d+ kbps"));
        QCOMPARE(rec->log_text().contains(rate_pass), !below_floor);
        if (!made) {
            const std::optional<QString> message = rec->message();
            QVERIFY2(message && message->contains(QStringLiteral("cannot fit under 150 KB")),
                     qPrintable(rec->log_text()));
            QVERIFY(!QFileInfo::exists(output));
            return;
        }
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        QVERIFY(size_of(output) <= limit);
        // Black is as small as it gets already: every encode comes out larger.
        QVERIFY(size_of(output) > size_of(input));
        QVERIFY2(logged(rec, FitText::OverInput), qPrintable(rec->log_text()));
    }

    // A clip that cannot fit is refused once its samples say the goal's encode is far over the
    // limit, without a squeeze, naming a limit that could work.
    void an_impossible_limit_is_refused_without_squeezing() {
        const QString input = clip(QStringLiteral("long.mp4"), {1280, 720, 30, 120.0, false, true});
        const EncodeOptions opts = fit_options(200'000);
        const QString output = output_for(input, opts);
        const Recorder rec = start_video(input, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        const std::optional<QString> message = rec->message();
        QVERIFY(message && !message->isEmpty());
        QVERIFY2(message->contains(QStringLiteral("cannot fit under 200 KB")),
                 qPrintable(*message));
        QVERIFY2(message->contains(QStringLiteral("about 1.8 MB")), qPrintable(*message));
        QVERIFY(!logged(rec, FitText::PassGoal)); // nor a rate pass, which reads the same
        QVERIFY(!QFileInfo::exists(output));
    }

    // A measurement over the limit makes the job try again at a scaled rate; one that stays
    // over ends in a failure that names the size reached, and leaves no file.
    void results_over_the_limit_are_tried_again_data() {
        QTest::addColumn<int>("overs"); // how many measurements read over the limit
        QTest::addColumn<bool>("fits");
        QTest::newRow("once over") << 1 << true;
        QTest::newRow("always over") << 99 << false;
    }

    void results_over_the_limit_are_tried_again() {
        QFETCH(int, overs);
        QFETCH(bool, fits);
        const QString input = clip(QStringLiteral("grain.mp4"), {640, 360, 25, 4.0, true, true});
        const qint64 limit = 500'000;
        const EncodeOptions opts = fit_options(limit);
        const QString output = output_for(input, opts);
        auto calls = std::make_shared<std::atomic<int>>(0);
        // The goal's pass reads over as it does for real; then `overs` rate passes read 30 %
        // over.
        const auto measure = [calls, overs, limit](const QString& file) {
            const int call = ++*calls;
            const qint64 real = QFileInfo(file).size();
            return call >= 2 && call - 1 <= overs ? limit * 13 / 10 : real;
        };
        const Recorder rec =
            start_video_measured(input, output, opts, measure, QStringLiteral("en"));
        FINISH_JOB(rec);
        if (fits) {
            QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
            QVERIFY(calls->load() >= 3);
            QVERIFY(rec->log_text().contains(QStringLiteral("[pass 3/3]")));
            QVERIFY(size_of(output) <= limit);
        } else {
            const std::optional<QString> message = rec->message();
            QVERIFY(message && !message->isEmpty());
            QVERIFY2(message->contains(QStringLiteral("did not fit under 500 KB")) &&
                         message->contains(QStringLiteral("650 KB")),
                     qPrintable(*message));
            QCOMPARE(calls->load(), 4); // the goal's pass, then the rate pass and two more
            QVERIFY(!QFileInfo::exists(output));
        }
        // The tries after the plan are steps of their own; the passes never jump.
        const QString steps = steps_problem(rec);
        QVERIFY2(steps.isEmpty(),
                 qPrintable(steps + QLatin1Char(QChar::LineFeed) + rec->log_text()));
        const qsizetype tries = rec->lines_starting(QStringLiteral("[one more try]")).size();
        QVERIFY(fits ? tries >= 1 : tries == 2);
    }

    // A stop in any pass leaves no result, no statistics and no temporary file.
    void a_stop_in_any_pass_leaves_nothing_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<int>("pass");
        QTest::newRow("H.264, first pass") << "cpu_h264" << 1;
        QTest::newRow("H.264, second pass") << "cpu_h264" << 2;
        QTest::newRow("H.265, third pass") << "cpu_h265" << 3;
    }

    void a_stop_in_any_pass_leaves_nothing() {
        QFETCH(QString, encoder);
        QFETCH(int, pass);
        const QString input =
            clip(QStringLiteral("grain_long.mp4"), {640, 360, 25, 12.0, true, true});
        const EncodeOptions opts = fit_options(500'000, encoder);
        const QString output = output_for(input, opts);
        const QString started = QStringLiteral("[ffmpeg] process started");
        auto seen = std::make_shared<std::atomic<int>>(0);
        const LineHook stop_in_pass = [seen, pass, started](const QString& line, RecordedJob& job) {
            if (line.startsWith(started) && ++*seen == pass) {
                job.job().stop();
            }
        };
        const Recorder rec = start_video(input, output, opts, QStringLiteral("en"), stop_in_pass);
        FINISH_JOB(rec);
        QVERIFY(rec->was_stopped());
        QCOMPARE(seen->load(), pass);
        QVERIFY(!QFileInfo::exists(output));
        QVERIFY(QDir(room_.folder()).entryList({QStringLiteral("grain_long_QNf*")}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVideoFit)
#include "test_video_fit.moc"
