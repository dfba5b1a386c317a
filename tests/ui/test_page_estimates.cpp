#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"

#include "engine/estimate/size_estimate.h"
#include "engine/text/size_text.h"
#include "queue/defaults.h"
#include "queue/media_probe.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QLineEdit>
#include <QProcess>

#include <cmath>
#include <type_traits>

// The size before Export on both pages: a chosen file gets its figure on the output card, an
// option change drops it at once and the new options bring their own, Export stops every
// estimate (one that hangs included), a list shows each file's figure and their sum while its
// estimates run one at a time, a fit says whether the clip already fits at the goal's quality,
// and a video's early figure shows until the answer replaces it. Real ffmpeg on generated clips;
// the figures are checked against the engine's own estimate of the same options.

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// An estimate runs ffmpeg over a few stretches of the clip: on a loaded machine it may take a
// while, which makes the test slower, not red.
constexpr int ESTIMATE_WAIT_MS = 180000;

template <typename Page> constexpr bool IS_VIDEO = std::is_same_v<Page, ui::Mp4Tab>;

// The page's options as it starts, with `change` applied: what the engine is asked for.
template <typename Page> auto page_options() {
    if constexpr (IS_VIDEO<Page>) {
        return queue::video_defaults(current_os());
    } else {
        return queue::gif_defaults();
    }
}

template <typename Options> qint64 engine_estimate(const QString& input, const Options& opts) {
    const std::optional<engine::SizeEstimate> estimate =
        engine::estimate_size(input, opts, std::nullopt);
    return estimate ? estimate->bytes : -1;
}

// The card's line for a figure, as the page words it.
QString card_text(const config::I18n& tr, qint64 input, qint64 bytes) {
    const config::TextArgs args{{u"size"_s, engine::size_text(bytes)},
                                {u"change"_s, engine::percent_change_text(input, bytes)}};
    return tr.text(engine::percent_change_text(input, bytes).startsWith(u'+')
                       ? u"estimate_larger"_s
                       : u"estimate_smaller"_s,
                   args);
}

template <typename Page> QLabel* card(const PageHost<Page>& host) {
    return host.template find<QLabel>("out_estimate");
}

// A folder whose ffmpeg runs the real one, except for the estimate's samples, which never end
// (a video's are listed frame by frame, a GIF's first pass writes a palette from them).
QString hanging_estimates(const QString& dir) {
    QDir().mkpath(dir);
    fake_tools::write_script(dir + u"/ffprobe"_s,
                             u"exec '%1' \"$@\"\n"_s.arg(media::system_ffprobe()));
    return fake_tools::write_script(dir + u"/ffmpeg"_s,
                                    u"case \"$*\" in *framecrc*) exec sleep 600;; esac\n"
                                    "exec '%1' \"$@\"\n"_s.arg(media::system_ffmpeg()));
}

// A folder whose ffmpeg notes when each of the estimate's runs begins and ends, and for which
// clip, then runs the real one.
QString logging_estimates(const QString& dir, const QString& log) {
    QDir().mkpath(dir);
    fake_tools::write_script(dir + u"/ffprobe"_s,
                             u"exec '%1' \"$@\"\n"_s.arg(media::system_ffprobe()));
    return fake_tools::write_script(
        dir + u"/ffmpeg"_s,
        u"case \"$*\" in *framecrc*)\n"
        "  for a in \"$@\"; do case \"$a\" in *.mp4) name=$(basename \"$a\");; esac; done\n"
        "  echo \"start $name\" >> '%2'\n"
        "  '%1' \"$@\"; rc=$?\n"
        "  echo \"end $name\" >> '%2'\n"
        "  exit $rc;;\n"
        "esac\n"
        "exec '%1' \"$@\"\n"_s.arg(media::system_ffmpeg(), log));
}

// A folder whose ffmpeg codes the estimate's first run of samples at once and each later one
// only after `delay` seconds, so that the early figure stands for a while.
QString slow_second_run(const QString& dir, int delay) {
    QDir().mkpath(dir);
    fake_tools::write_script(dir + u"/ffprobe"_s,
                             u"exec '%1' \"$@\"\n"_s.arg(media::system_ffprobe()));
    return fake_tools::write_script(dir + u"/ffmpeg"_s,
                                    u"case \"$*\" in *framecrc*)\n"
                                    "  if [ -e '%2/first' ]; then sleep %3; fi\n"
                                    "  : > '%2/first';;\n"
                                    "esac\n"
                                    "exec '%1' \"$@\"\n"_s.arg(media::system_ffmpeg(), dir)
                                        .arg(delay));
}

QStringList lines_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString row_state(QWidget* page, const QString& name) {
    for (QWidget* row : page->findChildren<QWidget*>(u"queue_row"_s)) {
        if (row->findChild<QLabel*>(u"row_name"_s)->text() == name) {
            return row->findChild<QLabel*>(u"row_state"_s)->text();
        }
    }
    return u"(none)"_s;
}

template <typename Page> QComboBox* goal_box(const PageHost<Page>& host) {
    return host.template find<QComboBox>(IS_VIDEO<Page> ? "goal" : "gif_goal");
}

template <typename Page> QString fit_label(const PageHost<Page>& host) {
    if constexpr (IS_VIDEO<Page>) {
        return host.i18n.goals().last().second;
    } else {
        return host.i18n.gif_goals().last().second;
    }
}

void type_size(QComboBox* box, const QString& text) {
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), text);
}

} // namespace

class TestPageEstimates : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;

    QString clip(const QString& name, const media::ClipShape& shape = {}) {
        const QString path = room_.path(name);
        return media::make_clip(path, shape) ? path : QString();
    }

    // A chosen file gets the engine's figure for the page's options on the card.
    template <typename Page> void a_chosen_file_gets_its_figure() {
        PageHost<Page> host;
        const QString input = clip(u"clip.mp4"_s, {320, 240, 2.0, 10, true, true});
        host.page->choose_file(input);
        const qint64 expected = engine_estimate(input, page_options<Page>());
        QVERIFY(expected > 0);
        const QString text = card_text(host.i18n, QFileInfo(input).size(), expected);
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0), text, ESTIMATE_WAIT_MS);
        QVERIFY(card(host)->isVisible());
        // A figure larger than the input comes in the warning colour with the result box's advice.
        const bool grows =
            engine::percent_change_text(QFileInfo(input).size(), expected).startsWith(u'+');
        QCOMPARE(card(host)->property("role").toString() == u"warning"_s, grows);
        QCOMPARE(card(host)->text().contains(u'\n'), grows);
    }

    // The figure goes as soon as an option changes, and the new options bring theirs.
    template <typename Page> void an_option_change_drops_the_figure() {
        PageHost<Page> host(u"en"_s);
        const QString input = clip(u"wide.mp4"_s, {640, 360, 2.0, 10, true, true});
        host.page->choose_file(input);
        auto opts = page_options<Page>();
        const qint64 input_bytes = QFileInfo(input).size();
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0),
                                  card_text(host.i18n, input_bytes, engine_estimate(input, opts)),
                                  ESTIMATE_WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, ESTIMATE_WAIT_MS);
        QComboBox* box = host.template find<QComboBox>(IS_VIDEO<Page> ? "resolution" : "gif_width");
        // Three picks in a row, as a wheel gives them, ending on other options than the first:
        // the figure is gone at once, and nothing is estimated until the options stand still.
        const QList<int> picks = IS_VIDEO<Page> ? QList<int>{2, 1, 0} : QList<int>{2, 0, 1};
        for (const int index : picks) {
            pick(box, box->itemText(index));
            QCOMPARE(card(host)->text(), host.i18n.t(u"estimate_pending"_s));
        }
        QCOMPARE(queue::running_probe_count(), 0);
        if constexpr (IS_VIDEO<Page>) {
            opts.resolution = quarnel::engine::Resolution::P480;
        } else {
            opts.width = quarnel::engine::GifWidth::W720;
        }
        const qint64 expected = engine_estimate(input, opts);
        QVERIFY(expected > 0);
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0),
                                  card_text(host.i18n, input_bytes, expected), ESTIMATE_WAIT_MS);
    }

    // With an estimate that never ends, the card says it is on its way; Export stops it and
    // converts as ever.
    template <typename Page> void export_stops_the_estimates() {
        const EnvGuard tools("QUARNEL_FFMPEG", hanging_estimates(room_.path(u"tools"_s)).toUtf8());
        PageHost<Page> host;
        const QString input = clip(u"clip.mp4"_s);
        host.page->choose_file(input);
        QCOMPARE(card(host)->text(), host.i18n.t(u"estimate_pending"_s));
        // The estimate's ffmpeg is under way (the page's own probe has answered by then).
        QTRY_VERIFY_WITH_TIMEOUT(host.template find<QLabel>("out_frame")->isVisible(),
                                 ESTIMATE_WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 1, ESTIMATE_WAIT_MS);
        QTest::mouseClick(host.template find<QPushButton>("export_btn"), Qt::LeftButton);
        QVERIFY(host.page->busy());
        QVERIFY(!card(host)->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QCOMPARE(host.dialogs.boxes[0].title, host.i18n.t(u"dlg_ok"_s));
        // The card names the file just written: no figure is asked for it.
        QVERIFY(!card(host)->isVisible());
        QCOMPARE(queue::running_probe_count(), 0);
    }

    // A fit shows its limit, and whether the goal's own quality already fits under it; a new
    // limit needs no new estimate.
    template <typename Page> void a_fit_says_whether_the_clip_fits(double share) {
        PageHost<Page> host(u"en"_s);
        const QString input = room_.path(u"grain.mp4"_s);
        QVERIFY(media::make_grain_clip(input, 320, 180, 2.0));
        host.page->choose_file(input);
        auto opts = page_options<Page>();
        opts.never_enlarge = true;
        const qint64 at_goal = engine_estimate(input, opts);
        QVERIFY(at_goal > 0);
        pick(goal_box(host), fit_label(host));
        auto* size = host.template find<QComboBox>("size_limit");
        const auto limit = static_cast<qint64>(std::ceil(at_goal * share / 1000.0)) * 1000;
        if (limit < 100'000) {
            QSKIP("The clip's figure is too small for the smallest limit");
        }
        type_size(size, u"%1 KB"_s.arg(limit / 1000));
        const qint64 input_bytes = QFileInfo(input).size();
        const qint64 bound = IS_VIDEO<Page> ? std::min(limit, input_bytes) : limit;
        const QString first = host.i18n.text(
            IS_VIDEO<Page> && bound == input_bytes ? u"estimate_bound_clip"_s : u"estimate_bound"_s,
            {{u"size"_s, engine::size_text(bound)}});
        // The limit is known at once; the goal's figure follows.
        QCOMPARE(card(host)->text().section(u'\n', 0, 0), first);
        const QString note =
            host.i18n.text(at_goal <= bound ? u"estimate_fits"_s : u"estimate_squeezed"_s,
                           {{u"size"_s, engine::size_text(at_goal)}});
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text(), first + u'\n' + note, ESTIMATE_WAIT_MS);
        // Another limit moves the verdict at once: the figure at the goal's quality stands.
        type_size(size, u"%1 KB"_s.arg(limit * 4 / 1000));
        QVERIFY(card(host)->text().endsWith(
            host.i18n.text(u"estimate_fits"_s, {{u"size"_s, engine::size_text(at_goal)}})));
    }

private Q_SLOTS:
    void init() { room_.enter(); }

    void the_early_figure_shows_until_the_answer_replaces_it() {
        // Grain and a still pattern by turns, a second and a half each: the first run of
        // samples falls on the grain, the second on the pattern, so the two figures differ.
        const QString input = room_.path(u"turns.mp4"_s);
        QProcess ffmpeg;
        ffmpeg.start(media::system_ffmpeg(),
                     {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"testsrc2=s=320x240:r=10,noise=alls=40:allf=t:enable='lt(mod(t,3),1.5)'"_s,
                      u"-t"_s, u"6"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s,
                      u"-g"_s, u"5"_s, u"-pix_fmt"_s, u"yuv420p"_s, input});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        const engine::EncodeOptions opts = page_options<ui::Mp4Tab>();
        qint64 early = 0;
        const std::optional<engine::SizeEstimate> answer = engine::estimate_size(
            input, opts, std::nullopt, engine::StopToken(),
            [&](const engine::SizeEstimate& figure) { early = figure.bytes; });
        QVERIFY(answer && early > 0);
        const EnvGuard tools("QUARNEL_FFMPEG", slow_second_run(room_.path(u"tools"_s), 4).toUtf8());
        PageHost<ui::Mp4Tab> host;
        const qint64 input_bytes = QFileInfo(input).size();
        const QString early_text = card_text(host.i18n, input_bytes, early);
        const QString answer_text = card_text(host.i18n, input_bytes, answer->bytes);
        QVERIFY(early_text != answer_text);
        host.page->choose_file(input);
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0), early_text,
                                  ESTIMATE_WAIT_MS);
        // The estimate goes on behind it.
        QVERIFY(queue::running_probe_count() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0), answer_text,
                                  ESTIMATE_WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 5000);
    }
    void cleanup() { LEAVE_CLEAN_ROOM(room_); }

    void a_chosen_file_gets_its_figure_data() {
        QTest::addColumn<bool>("video");
        QTest::newRow("video page") << true;
        QTest::newRow("GIF page") << false;
    }
    void a_chosen_file_gets_its_figure() {
        QFETCH(bool, video);
        video ? a_chosen_file_gets_its_figure<ui::Mp4Tab>()
              : a_chosen_file_gets_its_figure<ui::GifTab>();
    }

    void an_option_change_drops_the_figure_data() { a_chosen_file_gets_its_figure_data(); }
    void an_option_change_drops_the_figure() {
        QFETCH(bool, video);
        video ? an_option_change_drops_the_figure<ui::Mp4Tab>()
              : an_option_change_drops_the_figure<ui::GifTab>();
    }

    void export_stops_the_estimates() { export_stops_the_estimates<ui::Mp4Tab>(); }

    void a_fit_says_whether_the_clip_fits_data() {
        QTest::addColumn<bool>("video");
        QTest::addColumn<double>("share");
        QTest::newRow("video, fits") << true << 2.0;
        QTest::newRow("video, squeezed") << true << 0.5;
        QTest::newRow("GIF, fits") << false << 2.0;
        QTest::newRow("GIF, squeezed") << false << 0.5;
    }
    void a_fit_says_whether_the_clip_fits() {
        QFETCH(bool, video);
        QFETCH(double, share);
        video ? a_fit_says_whether_the_clip_fits<ui::Mp4Tab>(share)
              : a_fit_says_whether_the_clip_fits<ui::GifTab>(share);
    }

    // Options estimated before show their figure again without a new estimate.
    void going_back_runs_no_estimate_again() {
        const QString input = clip(u"wide.mp4"_s, {640, 360, 2.0, 10, true, true});
        auto opts = page_options<ui::Mp4Tab>();
        const qint64 input_bytes = QFileInfo(input).size();
        const qint64 at_720 = engine_estimate(input, opts);
        opts.resolution = quarnel::engine::Resolution::P480;
        const qint64 at_480 = engine_estimate(input, opts);
        const QString log = room_.path(u"estimates.log"_s);
        const EnvGuard tools("QUARNEL_FFMPEG",
                             logging_estimates(room_.path(u"tools"_s), log).toUtf8());
        PageHost<ui::Mp4Tab> host(u"en"_s);
        host.page->choose_file(input);
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0),
                                  card_text(host.i18n, input_bytes, at_720), ESTIMATE_WAIT_MS);
        auto* resolution = host.find<QComboBox>("resolution");
        pick(resolution, resolution->itemText(0));
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0),
                                  card_text(host.i18n, input_bytes, at_480), ESTIMATE_WAIT_MS);
        pick(resolution, resolution->itemText(1));
        QCOMPARE(card(host)->text(), host.i18n.t(u"estimate_pending"_s));
        QTRY_COMPARE_WITH_TIMEOUT(card(host)->text().section(u'\n', 0, 0),
                                  card_text(host.i18n, input_bytes, at_720), ESTIMATE_WAIT_MS);
        QCOMPARE(lines_of(log).filter(u"start "_s).size(), 2);
    }

    // Each row gets its figure, one estimate at a time in the list's order, and the note sums
    // them.
    void a_list_shows_each_figure_and_their_sum() {
        const QStringList names{u"a.mp4"_s, u"b.mp4"_s, u"c.mp4"_s};
        QStringList paths;
        QList<qint64> figures;
        int seconds = 1;
        for (const QString& name : names) {
            paths << clip(name, {320, 240, static_cast<double>(seconds++), 10, true, false});
            figures << engine_estimate(paths.last(), page_options<ui::Mp4Tab>());
            QVERIFY(figures.last() > 0);
        }
        const QString log = room_.path(u"estimates.log"_s);
        const EnvGuard tools("QUARNEL_FFMPEG",
                             logging_estimates(room_.path(u"tools"_s), log).toUtf8());
        PageHost<ui::Mp4Tab> host(u"en"_s);
        host.page->add_files(paths);
        qint64 sum = 0;
        qint64 input_sum = 0;
        QStringList expected_rows;
        for (int i = 0; i < paths.size(); ++i) {
            const qint64 input = QFileInfo(paths[i]).size();
            sum += figures[i];
            input_sum += input;
            expected_rows << host.i18n.text(
                u"row_estimate"_s, {{u"size"_s, engine::size_text(figures[i])},
                                    {u"change"_s, engine::percent_change_text(input, figures[i])}});
        }
        for (int i = 0; i < names.size(); ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(row_state(host.page, names[i]), expected_rows[i],
                                      ESTIMATE_WAIT_MS);
        }
        QCOMPARE(host.template find<QLabel>("queue_estimate")->text(),
                 host.i18n.text(u"queue_estimate_sum"_s,
                                {{u"size"_s, engine::size_text(sum)},
                                 {u"change"_s, engine::percent_change_text(input_sum, sum)}}));
        // The page's estimates ran one after another, in the list's order.
        const QStringList runs = lines_of(log);
        QCOMPARE(runs, (QStringList{u"start a.mp4"_s, u"end a.mp4"_s, u"start b.mp4"_s,
                                    u"end b.mp4"_s, u"start c.mp4"_s, u"end c.mp4"_s}));
    }
};

QUARNEL_UI_TEST_MAIN(TestPageEstimates, 1280, 1024)
#include "test_page_estimates.moc"
