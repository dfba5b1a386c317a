/*
 * Passes hand-made rows to run_end_notice and compares the summary and body with texts written out
 * in full; no job runs and no file is read. Each case holds a language, the rows and the expected
 * notice, where an empty optional means that nothing is to be shown. Cases with one row expect the
 * wording for a file, cases with several the wording for a list.
 */
#include "queue/end_notice.h"

#include <QTest>

#include <optional>

// What a desktop notification says when a run ends: a file's result or failure, a list's sums,
// in the run's language; nothing for what was stopped.

using namespace Qt::StringLiterals;
using namespace quarnel;
using queue::EndNotice;
using queue::FileRow;
using queue::RowState;

// Lets the optional be a test column. The macro has to stand at global scope, hence the full name.
Q_DECLARE_METATYPE(std::optional<quarnel::queue::EndNotice>)

namespace {

// Decimal, as in the texts: with 1024 * 1024 the expected figures would no longer match.
constexpr qint64 MB = 1000 * 1000;

// Input and output have different names, so a case shows which of them the notice picks.
FileRow row(RowState state, qint64 before = 0, qint64 after = 0) {
    FileRow made;
    made.input = u"/videos/clip.mov"_s;
    made.output = u"/videos/clip_QNo720p.mov"_s;
    made.state = state;
    made.input_bytes = before;
    made.output_bytes = after;
    return made;
}

} // namespace

class TestEndNotice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_run_is_told_by_how_it_ended_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QList<FileRow>>("rows");
        QTest::addColumn<std::optional<EndNotice>>("notice");

        FileRow fitted = row(RowState::Done, 40 * MB, 7800 * 1000);
        fitted.output = u"/videos/clip_QNf8MB.mov"_s;
        // With a limit set, the body gives the size reached and the limit in place of before,
        // after and percentage.
        fitted.size_limit = 8 * MB;
        FileRow failed = row(RowState::Failed, 15 * MB);
        failed.message = u"The disk is full.\nFree some space and try again."_s;

        // 4.4 of 15 MB is 29.3 %, so the saving of 70.7 % is shown as 71.
        QTest::newRow("a file made, English")
            << u"en"_s << QList{row(RowState::Done, 15 * MB, 4400 * 1000)}
            << std::optional(EndNotice{u"Done \u00B7 clip_QNo720p.mov"_s,
                                       u"15 MB \u2192 4.4 MB (\u221271 %)"_s});
        QTest::newRow("a file made, Korean")
            << u"ko"_s << QList{row(RowState::Done, 15 * MB, 4400 * 1000)}
            << std::optional(EndNotice{u"완료 \u00B7 clip_QNo720p.mov"_s,
                                       u"15 MB \u2192 4.4 MB (\u221271 %)"_s});
        QTest::newRow("a file fitted under a size")
            << u"en"_s << QList{fitted}
            << std::optional(EndNotice{u"Done \u00B7 clip_QNf8MB.mov"_s, u"7.8 MB (limit 8 MB)"_s});
        QTest::newRow("a failure: its first line, the input named")
            << u"en"_s << QList{failed}
            << std::optional(EndNotice{u"Failed \u00B7 clip.mov"_s, u"The disk is full."_s});
        QTest::newRow("a file stopped")
            << u"en"_s << QList{row(RowState::Stopped, 15 * MB)} << std::optional<EndNotice>();
        // Only finished files are summed: 10 + 10 = 20 MB before, 2 + 3 = 5 MB after, 75 % less.
        // The 15 MB of the failed file stay out.
        QTest::newRow("a list, Korean")
            << u"ko"_s
            << QList{row(RowState::Done, 10 * MB, 2 * MB), failed,
                     row(RowState::Done, 10 * MB, 3 * MB)}
            << std::optional(EndNotice{
                   u"목록 변환 완료"_s,
                   u"완료 2개 \u00B7 실패 1개 \u00B7 중지 0개\n합계: 20 MB \u2192 5.0 MB (\u221275 %)"_s});
        QTest::newRow("a list of failures: no sizes")
            << u"en"_s << QList{failed, failed}
            << std::optional(
                   EndNotice{u"List finished"_s, u"0 done \u00B7 2 failed \u00B7 0 stopped"_s});
        QTest::newRow("a list stopped before anything ended")
            << u"en"_s << QList{row(RowState::Stopped), row(RowState::Waiting)}
            << std::optional<EndNotice>();
    }
    void a_run_is_told_by_how_it_ended() {
        QFETCH(QString, lang);
        QFETCH(QList<FileRow>, rows);
        QFETCH(std::optional<EndNotice>, notice);
        const std::optional<EndNotice> told = queue::run_end_notice(config::I18n(lang), rows);
        // A mismatch ends the test here, so told holds a notice wherever it is read below.
        QCOMPARE(told.has_value(), notice.has_value());
        if (notice) {
            QCOMPARE(told->summary, notice->summary);
            QCOMPARE(told->body, notice->body);
        }
    }
};

QTEST_GUILESS_MAIN(TestEndNotice)
#include "test_end_notice.moc"
