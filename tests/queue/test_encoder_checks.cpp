#include "queue/encoder_checks.h"
#include "queue/media_probe.h"

#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/process_watch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The session's encoder checks: every hardware encoder offered is tried once, in the
// background and all at once; the processor's are never run; the answers stay; a check let go
// of leaves nothing running. A stand-in ffmpeg answers as the real one does for each encoder
// and notes every run.

using namespace quarnel;
using namespace Qt::StringLiterals;

class TestEncoderChecks : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::optional<EnvGuard> tool_;

    // The encoders ffmpeg was run with since the last call.
    QStringList runs() {
        QFile log(dir_.filePath(u"runs.log"_s));
        QStringList lines;
        if (log.open(QIODevice::ReadOnly)) {
            lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
            log.close();
            log.remove();
        }
        lines.sort();
        return lines;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString ffmpeg = fake_tools::write_script(
            dir_.filePath(u"ffmpeg"_s),
            u"while [ $# -gt 0 ]; do [ \"$1\" = -c:v ] && enc=$2; shift; done\n"
            u"echo \"$enc\" >> '%1'\n"
            u"case \"$enc\" in\n"
            u"  h264_nvenc) exit 0;;\n"
            u"  hevc_nvenc) echo '[hevc_nvenc @ 0x1] Cannot load libcuda.so.1' >&2; exit 1;;\n"
            u"  *) sleep 1; exit 0;;\n"
            u"esac\n"_s.arg(dir_.filePath(u"runs.log"_s)));
        tool_.emplace("QUARNEL_FFMPEG", ffmpeg.toUtf8());
    }
    void cleanup() {
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 10000);
        QCOMPARE(process_watch::child_process_count(), 0);
        runs();
    }

    void each_hardware_encoder_is_tried_once() {
        queue::EncoderChecks checks;
        QSignalSpy checked(&checks, &queue::EncoderChecks::checked);
        using engine::Encoder;
        const QList<Encoder> offered{Encoder::CpuH264, Encoder::CpuH265, Encoder::NvencH264,
                                     Encoder::NvencHevc};
        checks.start(offered);
        QCOMPARE(checks.pending(), 2);
        QVERIFY(!checks.result(Encoder::NvencH264).has_value());
        QVERIFY(checks.result(Encoder::CpuH264)->works());
        QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 2, 10000);
        QVERIFY(checks.result(Encoder::NvencH264)->works());
        const std::optional<engine::EncoderCheck> failed = checks.result(Encoder::NvencHevc);
        QCOMPARE(failed->verdict, engine::EncoderVerdict::NoDevice);
        QCOMPARE(queue::encoder_unusable_text(*failed, config::I18n(u"en"_s)),
                 u"The encoder 'nvenc_hevc' cannot be used on this computer: no NVIDIA GPU or "
                 u"driver found."_s);
        QCOMPARE(runs(), (QStringList{u"h264_nvenc"_s, u"hevc_nvenc"_s}));

        // Asked again (a second page, a new language), nothing runs twice.
        checks.start(offered);
        QCOMPARE(checks.pending(), 0);
        QTest::qWait(200);
        QCOMPARE(runs(), QStringList());
    }

    // Checks let go of before they answer end on their own and are never heard of.
    void checks_let_go_of() {
        auto checks = std::make_unique<queue::EncoderChecks>();
        checks->start({engine::Encoder::VtbH264, engine::Encoder::VtbHevc});
        QTRY_VERIFY_WITH_TIMEOUT(process_watch::child_process_count() > 0, 5000);
        checks.reset();
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 10000);
    }

    // What the command line says before any file starts.
    void the_refusal_before_a_run_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("a processor encoder: no check")
            << u"cpu_h265"_s << QString() << QStringList();
        QTest::newRow("a working one")
            << u"nvenc_h264"_s << QString() << QStringList{u"h264_nvenc"_s};
        QTest::newRow("one without its GPU")
            << u"nvenc_hevc"_s
            << u"The encoder 'nvenc_hevc' cannot be used on this computer: no NVIDIA GPU or driver "
               u"found."_s
            << QStringList{u"hevc_nvenc"_s};
    }
    void the_refusal_before_a_run() {
        QFETCH(QString, encoder);
        QFETCH(QString, refusal);
        QFETCH(QStringList, ran);
        QCOMPARE(queue::encoder_refusal(engine::choice_or(encoder, engine::Encoder::CpuH264),
                                        config::I18n(u"en"_s))
                     .value_or(QString()),
                 refusal);
        QCOMPARE(runs(), ran);
    }
};

QTEST_GUILESS_MAIN(TestEncoderChecks)
#include "test_encoder_checks.moc"
