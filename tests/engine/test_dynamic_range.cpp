// An HDR phone clip comes out looking as it was filmed: tone-mapped to BT.709 and tagged so in
// every standard-range result (H.264, H.265, GIF, fitted or not), or kept as 10-bit HDR with the
// source's tags and light levels when asked. A standard clip keeps its own colour tags.

#include "job_harness.h"

#include "engine/tools/input_checks.h"

#include "support/media.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using namespace quarnel::engine;
using namespace Qt::StringLiterals;

// addColumn and QFETCH pass values by meta type, so both enums have to be declared here before the
// data tables can use them.
Q_DECLARE_METATYPE(media::Hdr)
Q_DECLARE_METATYPE(quarnel::engine::HdrTransfer)

namespace {

// How far a result's middle frame may stray from the reference tone mapping's, in mean
// saturation and luma.
constexpr double LOOK_SLACK = 0.15;

// The short name goes into file names and row labels, so the two transfers must keep different
// ones: with the same name, clip would hand the first clip made to both.
QString name_of(media::Hdr hdr) {
    return hdr == media::Hdr::Pq ? u"pq"_s : u"hlg"_s;
}

} // namespace

// Clips and results share one temporary directory. A test gets its source from clip, runs a real
// job through convert, then judges the result three ways: by the look of a frame, by the log, and
// by the tags read back from the file. No test relies on another having run first, since clip
// makes whatever is still missing.
class TestDynamicRange : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The HDR clip of that transfer, made once.
    QString clip(media::Hdr hdr) {
        // The file itself is the cache: pq.mp4 or hlg.mp4 is made by the first row that asks and
        // reused by later ones.
        const QString clip_path = path(name_of(hdr) + u".mp4"_s);
        if (!QFile::exists(clip_path)) {
            media::make_hdr_clip(clip_path, hdr);
        }
        return clip_path;
    }

    // Runs the job the recipe would make of the options and the probe; the problem, or nothing.
    template <typename Options>
    QString convert(const QString& input, const QString& output, const Options& opts,
                    QStringList* log = nullptr) {
        // The facts come from probing the real input, so a wrong probe shows up here as a wrong
        // plan and a wrong result.
        const MediaFacts facts = probe_media(input);
        const JobFiles files{input, output, facts};
        // The lambda captures by reference. That holds because files and facts are declared before
        // job, and so are destroyed after it.
        Recorder job = start_recorded_job(
            [&]() -> std::unique_ptr<Job> {
                // The choice is made at compile time because plan_gif and plan_video take
                // different option types; a plain if would have to compile both calls for each
                // type. Within a branch, a set size_limit selects the fitting job, and an unset
                // one the plain job.
                if constexpr (std::is_same_v<Options, GifOptions>) {
                    const GifPlan plan = plan_gif(opts, facts);
                    if (opts.size_limit) {
                        return std::make_unique<GifFitJob>(files, plan, u"en"_s);
                    }
                    return std::make_unique<GifJob>(files, plan, u"en"_s);
                } else {
                    const VideoPlan plan = plan_video(opts, facts);
                    if (opts.size_limit) {
                        return std::make_unique<VideoFitJob>(files, plan, u"en"_s);
                    }
                    return std::make_unique<VideoJob>(files, plan, u"en"_s);
                }
            },
            {});
        const QString problem = finish_job(*job);
        // Read once finish_job has returned, so the caller gets the lines of the whole run, also
        // when the job failed.
        if (log != nullptr) {
            *log = job->log_lines();
        }
        return problem;
    }

    // Compares the result's middle frame with the source's middle frame put through the reference
    // tone mapping. The QVERIFY macros return from this helper and not from the test that called
    // it: after a failure here the caller carries on with its own checks, with the row already
    // marked as failed.
    static void check_look(const QString& result, const QString& source) {
        const std::optional<media::FrameColour> made = media::middle_frame_colour(result);
        const std::optional<media::FrameColour> reference =
            media::middle_frame_colour(source, QLatin1String(media::TONE_MAP_REFERENCE));
        // Both frames must have been read before the figures below dereference them.
        QVERIFY(made && reference);
        const QString figures = u"saturation %1 vs %2, luma %3 vs %4"_s.arg(made->saturation)
                                    .arg(reference->saturation)
                                    .arg(made->luma)
                                    .arg(reference->luma);
        // The slack is relative to the reference: with a reference saturation of 0.40, a result of
        // 0.44 is off by 0.10 and passes, while 0.48 is off by 0.20 and fails. Results that are
        // too dull and too vivid are treated alike.
        QVERIFY2(qAbs(made->saturation / reference->saturation - 1.0) <= LOOK_SLACK,
                 qPrintable(figures));
        QVERIFY2(qAbs(made->luma / reference->luma - 1.0) <= LOOK_SLACK, qPrintable(figures));
    }

private Q_SLOTS:
    // A failure in initTestCase makes Qt Test skip the other tests, so none of them writes to a
    // directory that was not created.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void the_probe_tells_the_range_data() {
        QTest::addColumn<media::Hdr>("hdr");
        QTest::addColumn<HdrTransfer>("transfer");
        QTest::addColumn<double>("peak"); // 0: none told
        QTest::newRow("HLG") << media::Hdr::Hlg << HdrTransfer::Hlg << 0.0;
        QTest::newRow("PQ with its light levels") << media::Hdr::Pq << HdrTransfer::Pq << 1000.0;
    }
    void the_probe_tells_the_range() {
        QFETCH(media::Hdr, hdr);
        QFETCH(HdrTransfer, transfer);
        QFETCH(double, peak);
        const ColourFacts colour = probe_media(clip(hdr)).colour();
        // The expected transfer is wrapped so that both sides are optionals; a clip probed as
        // standard range gives an empty one and fails.
        QCOMPARE(colour.hdr(), std::optional(transfer));
        // A missing peak becomes 0, the value the HLG row uses for none.
        QCOMPARE(colour.peak_nits().value_or(0.0), peak);
    }

    void standard_results_are_tone_mapped_data() {
        QTest::addColumn<media::Hdr>("hdr");
        QTest::addColumn<QString>("kind"); // h264, h265, fit, gif, gif_fit
        for (const media::Hdr hdr : {media::Hdr::Hlg, media::Hdr::Pq}) {
            for (const QString& kind : {u"h264"_s, u"h265"_s, u"fit"_s, u"gif"_s, u"gif_fit"_s}) {
                // Two transfers by five kinds make ten rows, labelled like "hlg gif_fit", so that
                // one combination can be run by name.
                QTest::addRow("%s %s", qPrintable(name_of(hdr)), qPrintable(kind)) << hdr << kind;
            }
        }
    }
    void standard_results_are_tone_mapped() {
        QFETCH(media::Hdr, hdr);
        QFETCH(QString, kind);
        const QString source = clip(hdr);
        // The prefix covers both gif and gif_fit. The kind is part of the output name, as in
        // pq_gif_fit.gif, so rows do not overwrite each other's results.
        const bool gif = kind.startsWith(u"gif"_s);
        const QString output = path(name_of(hdr) + u"_"_s + kind + (gif ? u".gif"_s : u".mp4"_s));
        QStringList log;
        QString problem;
        if (gif) {
            GifOptions opts;
            opts.width = GifWidth::W480;
            if (kind == u"gif_fit"_s) {
                opts.size_limit = 20'000'000;
            }
            problem = convert(source, output, opts, &log);
        } else {
            EncodeOptions opts;
            opts.never_enlarge = true;
            // Kinds other than h265, that is h264 and fit, use H.264 and therefore also ask to
            // keep HDR.
            opts.encoder = kind == u"h265"_s ? Encoder::CpuH265 : Encoder::CpuH264;
            // Asked of H.264, which cannot: still tone-mapped. H.265 by default.
            opts.keep_hdr = opts.encoder == Encoder::CpuH264;
            if (kind == u"fit"_s) {
                opts.size_limit = 20'000'000;
            }
            problem = convert(source, output, opts, &log);
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        check_look(output, source);
        // Exactly one line is wanted, so a message that is repeated fails just like one that is
        // missing.
        QVERIFY2(log.filter(u"tone-mapped to BT.709"_s).size() == 1, qPrintable(log.join(u'\n')));
        // GIF stores palette colours and has no such video tags, so its rows end with the look and
        // the log.
        if (!gif) {
            const media::ColourInfo tags = media::probe_colour(output);
            QCOMPARE(tags.pix_fmt, u"yuv420p"_s);
            QCOMPARE(tags.primaries, u"bt709"_s);
            QCOMPARE(tags.transfer, u"bt709"_s);
            QCOMPARE(tags.matrix, u"bt709"_s);
        }
    }

    void hdr_is_kept_when_asked_data() {
        QTest::addColumn<media::Hdr>("hdr");
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<bool>("light_levels");
        // The last column agrees with the probe test, where the PQ clip tells a peak and the HLG
        // clip tells none.
        QTest::newRow("HLG") << media::Hdr::Hlg << u"arib-std-b67"_s << false;
        QTest::newRow("PQ") << media::Hdr::Pq << u"smpte2084"_s << true;
    }
    void hdr_is_kept_when_asked() {
        QFETCH(media::Hdr, hdr);
        QFETCH(QString, transfer);
        QFETCH(bool, light_levels);
        const QString output = path(name_of(hdr) + u"_kept.mkv"_s);
        EncodeOptions opts;
        opts.encoder = Encoder::CpuH265;
        // convert writes to the path as given, so the format set here has to be kept in step with
        // the .mkv suffix above.
        opts.format = OutputFormat::Mkv;
        opts.keep_hdr = true;
        QStringList log;
        const QString problem = convert(clip(hdr), output, opts, &log);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(log.filter(u"kept: H.265 Main10"_s).size() == 1, qPrintable(log.join(u'\n')));
        const media::ColourInfo tags = media::probe_colour(output);
        QCOMPARE(tags.pix_fmt, u"yuv420p10le"_s);
        QCOMPARE(tags.profile, u"Main 10"_s);
        QCOMPARE(tags.primaries, u"bt2020"_s);
        QCOMPARE(tags.transfer, transfer);
        QCOMPARE(tags.matrix, u"bt2020nc"_s);
        // Comparing with the flag tests both directions: PQ must carry its light levels over, and
        // HLG must not gain any that its source lacked.
        QCOMPARE(tags.side_data.contains(u"Mastering display metadata"_s), light_levels);
        QCOMPARE(tags.side_data.contains(u"Content light level metadata"_s), light_levels);
    }

    // Nothing standard is called HDR, and its own tags pass through.
    void a_standard_clip_keeps_its_tags() {
        const QString source = path(u"bt601.mp4"_s);
        QVERIFY(media::make_bt601_clip(source));
        EncodeOptions opts;
        opts.encoder = Encoder::CpuH265;
        // HDR is asked for on purpose: with nothing to keep, the request must neither raise the
        // result to 10 bits nor put a word about HDR in the log.
        opts.keep_hdr = true;
        QStringList log;
        const QString output = path(u"bt601_out.mp4"_s);
        const QString problem = convert(source, output, opts, &log);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(log.filter(u"HDR"_s).isEmpty());
        const media::ColourInfo tags = media::probe_colour(output);
        QCOMPARE(tags.pix_fmt, u"yuv420p"_s);
        QCOMPARE(tags.matrix, u"smpte170m"_s);
        QCOMPARE(tags.primaries, u"smpte170m"_s);
    }
};

QTEST_GUILESS_MAIN(TestDynamicRange)
#include "test_dynamic_range.moc"
