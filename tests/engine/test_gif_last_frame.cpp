// A GIF's start after the clip's last frame begins: ffmpeg takes only frames that begin at or
// after the start, so such a start gives an empty GIF though it lies before the clip's end.

#include "engine/gif/gif_command.h"

#include <QTest>

#include <optional>

using namespace quarnel::engine;

namespace {

MediaFacts facts_of(double seconds, double picture_end, double fps) {
    MediaFacts facts;
    facts.seconds = seconds;
    if (picture_end >= 0.0) {
        facts.picture_end = picture_end;
    }
    if (fps > 0.0) {
        facts.fps = fps;
    }
    return facts;
}

} // namespace

class TestGifLastFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_start_after_the_last_frame_is_told_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("seconds");     // the clip's length
        QTest::addColumn<double>("picture_end"); // -1: the container keeps no length per stream
        QTest::addColumn<double>("fps");         // 0: not known
        QTest::addColumn<double>("last");        // where the last frame begins; -1: not known
        QTest::addColumn<bool>("after");
        // 10 frames a second whose picture ends at 8.1 s, with sound to 8.104 s: the last frame
        // begins at 8.0 s.
        QTest::newRow("8.1 s into 8.104 s") << 8.1 << 8.104 << 8.1 << 10.0 << 8.0 << true;
        QTest::newRow("inside the last frame") << 8.05 << 8.104 << 8.1 << 10.0 << 8.0 << true;
        QTest::newRow("at the last frame") << 8.0 << 8.104 << 8.1 << 10.0 << 8.0 << false;
        QTest::newRow("within a millisecond of it")
            << 8.001 << 8.104 << 8.1 << 10.0 << 8.0 << false;
        QTest::newRow("in the frame before") << 7.95 << 8.104 << 8.1 << 10.0 << 8.0 << false;
        // NTSC's rate: 243 frames end at 8.1081 s, the last begins at 8.0747 s.
        QTest::newRow("29.97 fps, before the last frame")
            << 8.07 << 8.109 << 8.1081 << 30000.0 / 1001 << 242 * 1001 / 30000.0 << false;
        QTest::newRow("29.97 fps, after it")
            << 8.08 << 8.109 << 8.1081 << 30000.0 / 1001 << 242 * 1001 / 30000.0 << true;
        // Without a length per stream the clip's end counts, even rounded up a millisecond.
        QTest::newRow("no stream length") << 8.1 << 8.104 << -1.0 << 25.0 << 8.08 << true;
        QTest::newRow("no stream length, the last frame")
            << 8.08 << 8.104 << -1.0 << 25.0 << 8.08 << false;
        QTest::newRow("a length rounded up")
            << 8.08 << 8.109 << -1.0 << 30000.0 / 1001 << 242 * 1001 / 30000.0 << true;
        // A picture that ends well before the sound: its last frame is what counts.
        QTest::newRow("sound outlasting the picture") << 5.0 << 10.0 << 4.0 << 10.0 << 3.9 << true;
        QTest::newRow("a picture of one frame") << 0.05 << 0.1 << 0.1 << 10.0 << 0.0 << true;
        QTest::newRow("no start") << 0.0 << 0.1 << 0.1 << 10.0 << 0.0 << false;
        QTest::newRow("rate not known") << 8.1 << 8.104 << 8.1 << 0.0 << -1.0 << false;
        QTest::newRow("a length of years") << 8.1 << 1e9 << 1e9 << 10.0 << -1.0 << false;
    }
    void a_start_after_the_last_frame_is_told() {
        QFETCH(double, start);
        QFETCH(double, seconds);
        QFETCH(double, picture_end);
        QFETCH(double, fps);
        QFETCH(double, last);
        QFETCH(bool, after);
        const MediaFacts facts = facts_of(seconds, picture_end, fps);
        const std::optional<double> found = gif_last_frame_start(facts);
        QCOMPARE(found.has_value(), last >= 0.0);
        if (found) {
            QVERIFY2(qAbs(*found - last) < 1e-9, qPrintable(QString::number(*found, 'f', 9)));
        }
        GifOptions opts;
        opts.start_sec = start;
        QCOMPARE(gif_start_after_last_frame(opts, facts), after);
    }
};

QTEST_APPLESS_MAIN(TestGifLastFrame)
#include "test_gif_last_frame.moc"
