#include "engine/text/failure_texts.h"
#include "engine/text/fit_texts.h"
#include "engine/text/log_text.h"

#include "support/table_checks.h"

#include <QTest>

using namespace quarnel;
using namespace quarnel::engine;
using namespace table_checks;
using detail::LogText;
using namespace Qt::StringLiterals;

namespace {

// The last value of each enum. A value added after it must be named here instead; its row
// shows up as a fault until it is.
constexpr LogText LAST_LOG_TEXT = LogText::MetadataLocationKept;
constexpr FitText LAST_FIT_TEXT = FitText::LengthUnknown;

const QList<QLatin1StringView> MESSAGE_KEYS{
    message_keys::INVALID_DATA,      message_keys::NO_VIDEO,
    message_keys::FILE_MISSING,      message_keys::INPUT_IS_FOLDER,
    message_keys::FILE_EMPTY,        message_keys::UNREADABLE,
    message_keys::HW_NVENC,          message_keys::HW_VTB,
    message_keys::GENERIC,           message_keys::DISK_FULL,
    message_keys::OUTPUT_UNWRITABLE, message_keys::FFMPEG_MISSING,
    message_keys::KILLED_BY_SYSTEM,  message_keys::KILLED_BY_SYSTEM_VIDEO,
    message_keys::GIFSICLE_MISSING,  message_keys::GIFSICLE_UNSUPPORTED,
    message_keys::EMPTY_OUTPUT,      message_keys::EMPTY_OUTPUT_VIDEO,
    message_keys::DOLBY_VISION_ONLY, message_keys::PROBE_TIMED_OUT,
};

} // namespace

class TestTextTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every row has both texts, no key has two rows, and every key the code can ask for has
    // one: a missing row would put an empty line in a log, or the generic failure message in
    // place of the one that says what to do.
    void tables_are_whole_data() {
        QTest::addColumn<QStringList>("faults");
        const auto log_texts = detail::log_text_table();
        const auto fit_texts = detail::fit_text_table();
        const auto failure_texts = detail::failure_text_table();
        QTest::newRow("log lines")
            << table_faults(log_texts) + key_faults(log_texts, enum_values(LAST_LOG_TEXT));
        QTest::newRow("fit texts")
            << table_faults(fit_texts) + key_faults(fit_texts, enum_values(LAST_FIT_TEXT));
        QTest::newRow("failure messages")
            << table_faults(failure_texts) + key_faults(failure_texts, MESSAGE_KEYS);
    }
    void tables_are_whole() {
        QFETCH(QStringList, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The checks above pass on a table only because they can see what is wrong with one.
    void the_checks_see_faults() {
        static constexpr BilingualText<LogText> rows[] = {
            {LogText::CheckFailed, u"[검증 실패] %1", u" "},
            {LogText::StartInput, u"", u"[start] Input: %1"},
            {LogText::CheckFailed, u"[검증 실패] %1", u"[check failed] %1"},
            {LogText::StartFfmpeg, u"[시작] FFmpeg: %1", u"[start] FFmpeg: %1"},
        };
        const BilingualTable<LogText> table(rows);
        const QStringList expected{u"0: no English text"_s, u"1: no Korean text"_s,
                                   u"0: more than one row"_s};
        QCOMPARE(table_faults(table), expected);
        QCOMPARE(key_faults(table, enum_values(LogText::StartFfprobe)),
                 QStringList({u"2: no row"_s, u"4: no row"_s}));
        // A value added after the last one named.
        QCOMPARE(key_faults(table, enum_values(LogText::StartInput)),
                 QStringList{u"3: a row for a key nobody asks for"_s});

        static constexpr BilingualText<QLatin1StringView> keyed[] = {
            {message_keys::GENERIC, u"변환에 실패했습니다.", u"Conversion failed."},
            {QLatin1StringView("disk-full"), u"디스크 공간이 부족합니다.", u"The disk is full."},
            {QLatin1StringView(), u"빈 키", u"no key"},
        };
        const BilingualTable<QLatin1StringView> keyed_table(keyed);
        QCOMPARE(table_faults(keyed_table), QStringList{u"a row without a key"_s});
        const QStringList expected_keys{u"disk_full: no row"_s,
                                        u"disk-full: a row for a key nobody asks for"_s,
                                        u": a row for a key nobody asks for"_s};
        QCOMPARE(key_faults(keyed_table, {message_keys::GENERIC, message_keys::DISK_FULL}),
                 expected_keys);
    }
};

QTEST_GUILESS_MAIN(TestTextTables)
#include "test_text_tables.moc"
