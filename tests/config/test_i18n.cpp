/*
 * Checks the Korean and English text catalogue, I18n, against literal expected values, so that a
 * changed wording, order or fallback fails a test. Most checks are table driven: a data function
 * fills rows, and its partner fetches one row, builds an I18n for the row's language and compares
 * the result. File-level helpers turn the option lists, some keyed by text and some by integer,
 * into one text form that a row can select by name. Every row runs in its own temporary home, so
 * the tests that write, read or look for the settings file start without one. Lookups that miss
 * are checked as closely as those that hit, since the catalogue answers with a fallback instead of
 * an error.
 */
#include "config/i18n.h"
#include "config/settings.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTest>

#include <functional>
#include <optional>

using namespace quarnel;
using namespace quarnel::config;
using namespace Qt::StringLiterals;

// Lets Os values travel through the meta-type system, which test table columns and QFETCH rely on.
// The macro has to stand at global scope, outside the namespaces, with the type's full name.
Q_DECLARE_METATYPE(quarnel::Os)

namespace {

// Every key the interface uses.
const QStringList ALL_KEYS = {
    u"app_subtitle"_s,
    u"tab_mp4"_s,
    u"tab_gif"_s,
    u"language"_s,
    u"appearance"_s,
    u"input_file"_s,
    u"input_hint"_s,
    u"browse"_s,
    u"resolution"_s,
    u"goal"_s,
    u"encoder"_s,
    u"output_format"_s,
    u"audio"_s,
    u"output"_s,
    u"output_mp4_hint"_s,
    u"output_gif_hint"_s,
    u"export"_s,
    u"ready"_s,
    u"analyzing"_s,
    u"encoding"_s,
    u"done"_s,
    u"failed"_s,
    u"file_selected"_s,
    u"file_duration"_s,
    u"gif_width"_s,
    u"gif_fps"_s,
    u"gif_fps_note"_s,
    u"gif_colors"_s,
    u"gif_goal"_s,
    u"start_sec"_s,
    u"duration_sec"_s,
    u"duration_ph"_s,
    u"gif_tip"_s,
    u"dlg_info"_s,
    u"dlg_error"_s,
    u"dlg_ok"_s,
    u"dlg_fail"_s,
    u"pick_file"_s,
    u"same_path"_s,
    u"success"_s,
    u"browse_video"_s,
    u"browse_title_gif"_s,
    u"filetype_video"_s,
    u"filetype_all"_s,
    u"copyright"_s,
    u"support_link"_s,
};

// One option list of the catalogue by name, integer identifiers written in decimal.
TextOptions option_list(const I18n& i18n, const QString& name) {
    // Gives integer lists the shape of the text lists, so id 160 becomes "160" and one table of
    // expected ids can serve both kinds.
    const auto as_text = [](const IntOptions& options) {
        TextOptions out;
        for (const auto& [id, label] : options) {
            out.append({QString::number(id), label});
        }
        return out;
    };
    // Maps names to functions and not to finished lists, so only the requested list is built. The
    // functions hold i18n by reference, which is fine because the chosen one is called before this
    // helper returns.
    const QHash<QString, std::function<TextOptions()>> lists{
        {u"resolutions"_s, [&] { return i18n.resolutions(); }},
        {u"goals"_s, [&] { return i18n.goals(); }},
        {u"audio"_s, [&] { return as_text(i18n.audio()); }},
        {u"gif_widths"_s, [&] { return i18n.gif_widths(); }},
        {u"gif_colors"_s, [&] { return as_text(i18n.gif_colors()); }},
        {u"gif_goals"_s, [&] { return i18n.gif_goals(); }},
        {u"appearance_modes"_s, [&] { return i18n.appearance_modes(); }},
        {u"output_formats"_s, [&] { return i18n.output_formats(); }},
    };
    // An unknown name yields an empty list through the default function. A misspelt name in a row
    // then fails the callers' id comparison or index check.
    return lists.value(name, [] { return TextOptions(); })();
}

// Keeps the order of the list, because the callers compare position by position.
QStringList ids(const TextOptions& options) {
    QStringList out;
    for (const auto& entry : options) {
        out.append(entry.first);
    }
    return out;
}

// Keeps duplicates as well as order. The uniqueness check in option_lists compares the size of
// this list with the size of a set made from it.
QStringList labels(const TextOptions& options) {
    QStringList out;
    for (const auto& entry : options) {
        out.append(entry.second);
    }
    return out;
}

// Replaces the whole settings file with the given bytes, valid JSON or not. It must return void
// because the check macros leave with a plain return. That return ends only this helper: the
// failure is recorded, but the calling test goes on. The file closes when the helper ends, so the
// bytes are on disk before an I18n is built.
void write_settings(const QByteArray& bytes) {
    const QString path = settings_path();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty bytes. This lets construction compare the result
// with its stored column even in rows where no file was written.
QByteArray read_settings() {
    QFile file(settings_path());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

} // namespace

class TestI18n : public QObject {
    Q_OBJECT

private:
    // Optional, so that the home can be created and destroyed around each run while the test
    // object itself lives on.
    std::optional<TempHome> home_;

private Q_SLOTS:
    // Runs before every test and again before every data row. If the check fails, Qt Test does not
    // run the test body, so nothing is exercised without a valid temporary home.
    void init() {
        home_.emplace();
        QVERIFY(home_->is_valid());
    }
    // Also runs after a test that left early on a failed check, so one row's settings cannot reach
    // the next.
    void cleanup() { home_.reset(); }

    void both_languages_have_every_key() {
        // The 46 texts of the pages and the window, plus the texts that later features add.
        const QStringList keys = detail::text_keys();
        // Compares the size of the set with the size of the list, which differ as soon as one key
        // is listed twice.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // A superset test: the catalogue may hold more keys than ALL_KEYS, but a key missing from
        // it fails.
        QVERIFY(QSet<QString>(keys.begin(), keys.end())
                    .contains(QSet<QString>(ALL_KEYS.begin(), ALL_KEYS.end())));
        const I18n ko(u"ko"_s);
        const I18n en(u"en"_s);
        // Walks the catalogue's own keys, so a newly added key is checked in both languages
        // without touching this test.
        for (const QString& key : keys) {
            // A missing text shows up as the key itself, because t() returns unknown keys
            // unchanged. A real text must therefore differ from its key: "Ready" for "ready"
            // passes because the case differs.
            QVERIFY2(!ko.t(key).isEmpty() && ko.t(key) != key, qPrintable(key));
            QVERIFY2(!en.t(key).isEmpty() && en.t(key) != key, qPrintable(key));
        }
    }

    void exact_texts_data() {
        // The values of a row must follow the order and exact types of these columns, and QFETCH
        // finds them by column name. The _s suffix matters here, as it makes each literal a
        // QString.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("browse ko") << u"ko"_s << u"browse"_s << u"파일 선택\u2026"_s;
        QTest::newRow("browse en") << u"en"_s << u"browse"_s << u"Choose file\u2026"_s;
        QTest::newRow("analyzing en") << u"en"_s << u"analyzing"_s << u"Analyzing duration\u2026"_s;
        QTest::newRow("encoding ko") << u"ko"_s << u"encoding"_s << u"인코딩 중\u2026"_s;
        QTest::newRow("same_path ko") << u"ko"_s << u"same_path"_s << u"입\u00B7출력 경로가 같을 수 없습니다."_s;
        QTest::newRow("gif_tip ko") << u"ko"_s << u"gif_tip"_s << u"GIF는 MP4보다 훨씬 큽니다. 짧은 구간\u00B7낮은 fps\u00B7좁은 가로를 권장합니다."_s;
        // Fetched without values, so the placeholders stay in the text exactly as the catalogue
        // writes them. The placeholders test covers their replacement.
        QTest::newRow("file_duration en") << u"en"_s << u"file_duration"_s << u"File selected \u00B7 approx. {h}:{m:02d}:{s:02d}"_s;
        QTest::newRow("app_subtitle en") << u"en"_s << u"app_subtitle"_s << u"Use tabs below for 'Resize Video' or 'Make GIF'."_s;
        QTest::newRow("export ko") << u"ko"_s << u"export"_s << u"Export (변환)"_s;
        QTest::newRow("export en") << u"en"_s << u"export"_s << u"Export"_s;
        QTest::newRow("output_mp4_hint en") << u"en"_s << u"output_mp4_hint"_s << u"Saved as name_QNo / name_QNq720p in the same folder. Default keeps the input format."_s;
        QTest::newRow("browse_title_gif ko") << u"ko"_s << u"browse_title_gif"_s << u"동영상 선택"_s;
        QTest::newRow("support_link en") << u"en"_s << u"support_link"_s << u"Support & feedback"_s;
        QTest::newRow("copyright ko") << u"ko"_s << u"copyright"_s << u"\u00A9 2026 Quarnel. 모든 권리 보유."_s;
        QTest::newRow("copyright en") << u"en"_s << u"copyright"_s << u"\u00A9 2026 Quarnel. All rights reserved."_s;
        // clang-format on
    }
    void exact_texts() {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(I18n(lang).t(key), text);
    }

    void placeholders_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<TextValues>("values");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("duration en") << u"en"_s << u"file_duration"_s << TextValues{{u"h"_s, 0}, {u"m"_s, 3}, {u"s"_s, 7}} << u"File selected \u00B7 approx. 0:03:07"_s;
        QTest::newRow("duration ko") << u"ko"_s << u"file_duration"_s << TextValues{{u"h"_s, 0}, {u"m"_s, 3}, {u"s"_s, 7}} << u"파일 선택됨 \u00B7 길이 약 0:03:07"_s;
        QTest::newRow("duration 1:05:09") << u"en"_s << u"file_duration"_s << TextValues{{u"h"_s, 1}, {u"m"_s, 5}, {u"s"_s, 9}} << u"File selected \u00B7 approx. 1:05:09"_s;
        QTest::newRow("two digits unpadded") << u"en"_s << u"file_duration"_s << TextValues{{u"h"_s, 12}, {u"m"_s, 34}, {u"s"_s, 56}} << u"File selected \u00B7 approx. 12:34:56"_s;
        QTest::newRow("hours never padded") << u"en"_s << u"file_duration"_s << TextValues{{u"h"_s, 100}, {u"m"_s, 0}, {u"s"_s, 0}} << u"File selected \u00B7 approx. 100:00:00"_s;
        // Two digits is a minimum width, not a limit. 125 seconds stays 125 and is neither cut nor
        // carried over into minutes, so a caller has to split a duration into its parts first.
        QTest::newRow("wider than the padding") << u"en"_s << u"file_duration"_s << TextValues{{u"h"_s, 0}, {u"m"_s, 0}, {u"s"_s, 125}} << u"File selected \u00B7 approx. 0:00:125"_s;
        QTest::newRow("fps en") << u"en"_s << u"gif_fps_note"_s << TextValues{{u"fps"_s, 15}} << u"Frame rate: 15 fps"_s;
        QTest::newRow("fps ko") << u"ko"_s << u"gif_fps_note"_s << TextValues{{u"fps"_s, 15}} << u"프레임 속도: 15 fps"_s;
        QTest::newRow("unused values ignored") << u"en"_s << u"gif_fps_note"_s << TextValues{{u"fps"_s, 8}, {u"h"_s, 2}} << u"Frame rate: 8 fps"_s;
        QTest::newRow("no values, braces kept") << u"en"_s << u"file_duration"_s << TextValues{} << u"File selected \u00B7 approx. {h}:{m:02d}:{s:02d}"_s;
        // Each placeholder is handled on its own. Only h has a value here, so {h} becomes 2 while
        // the other two remain as written, format part included.
        QTest::newRow("missing values kept as written") << u"en"_s << u"file_duration"_s << TextValues{{u"h"_s, 2}} << u"File selected \u00B7 approx. 2:{m:02d}:{s:02d}"_s;
        QTest::newRow("text without placeholders") << u"en"_s << u"ready"_s << TextValues{{u"fps"_s, 15}} << u"Ready"_s;
        // clang-format on
    }
    void placeholders() {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(TextValues, values);
        QFETCH(QString, text);
        QCOMPARE(I18n(lang).t(key, values), text);
    }

    // Keys match exactly: a capital letter or a leading space is enough to make a key unknown.
    void unknown_key_is_returned_unchanged_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("unknown") << u"no_such_key"_s;
        QTest::newRow("case differs") << u"Browse"_s;
        QTest::newRow("padded") << u" ready"_s;
        QTest::newRow("empty") << QString();
        // This key looks like a placeholder. Even when a value for h is passed, it must come back
        // as {h}, so values are not filled into a key that is returned as its own text.
        QTest::newRow("with braces") << u"{h}"_s;
    }
    void unknown_key_is_returned_unchanged() {
        QFETCH(QString, key);
        QCOMPARE(I18n(u"ko"_s).t(key), key);
        QCOMPARE(I18n(u"en"_s).t(key, {{u"h"_s, 1}}), key);
    }

    // Ids are the same in both languages and only the labels are translated, so one id column
    // serves both. The order is part of the contract because the generic lookups fall back to the
    // first entry: "480" at the front of resolutions is what an unknown id resolves to.
    void option_lists_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected_ids");
        QTest::addColumn<QString>("ko_first");
        QTest::addColumn<QString>("en_first");
        // clang-format off
        QTest::newRow("resolutions") << u"resolutions"_s << QStringList{u"480"_s, u"720"_s, u"1080"_s, u"original"_s} << u"480p (854\u00D7480)"_s << u"480p (854\u00D7480)"_s;
        QTest::newRow("goals") << u"goals"_s << QStringList{u"optimal"_s, u"quality"_s, u"fit"_s} << u"최적 \u2014 빠르게 + 용량 줄이기 (권장)"_s << u"Optimal \u2014 fast + smaller size (recommended)"_s;
        QTest::newRow("audio") << u"audio"_s << QStringList{u"160"_s, u"128"_s, u"96"_s, u"64"_s} << u"160 kbps"_s << u"160 kbps"_s;
        QTest::newRow("gif_widths") << u"gif_widths"_s << QStringList{u"w480"_s, u"w720"_s, u"w1080"_s} << u"480 px (권장)"_s << u"480 px (recommended)"_s;
        QTest::newRow("gif_colors") << u"gif_colors"_s << QStringList{u"128"_s, u"256"_s} << u"128색 (작은 용량)"_s << u"128 colors (smaller)"_s;
        QTest::newRow("gif_goals") << u"gif_goals"_s << QStringList{u"optimal"_s, u"quality"_s, u"smallest"_s, u"fit"_s} << u"최적 \u2014 빠르고 용량 작게"_s << u"Optimal \u2014 fast, smaller"_s;
        QTest::newRow("appearance_modes") << u"appearance_modes"_s << QStringList{u"system"_s, u"light"_s, u"dark"_s} << u"자동"_s << u"Auto"_s;
        QTest::newRow("output_formats") << u"output_formats"_s << QStringList{u"same"_s, u"mp4"_s, u"mov"_s, u"mkv"_s, u"m4v"_s, u"avi"_s} << u"원본과 동일 (권장)"_s << u"Same as input (recommended)"_s;
        // clang-format on
    }
    void option_lists() {
        QFETCH(QString, list);
        QFETCH(QStringList, expected_ids);
        QFETCH(QString, ko_first);
        QFETCH(QString, en_first);
        for (const QString& lang : {u"ko"_s, u"en"_s}) {
            const TextOptions options = option_list(I18n(lang), list);
            const QStringList got_ids = ids(options);
            const QStringList got_labels = labels(options);
            // Has to come before first() is called below. All expected id lists have entries, so
            // an empty list fails here and is never asked for its first label.
            QCOMPARE(got_ids, expected_ids);
            QCOMPARE(got_labels.first(), lang == "ko"_L1 ? ko_first : en_first);
            // A label picked in a combo box must lead back to exactly one entry.
            QCOMPARE(QSet<QString>(got_labels.begin(), got_labels.end()).size(), got_labels.size());
            // An empty string equals a null one in Qt, so this catches both kinds of blank label.
            QVERIFY(!got_labels.contains(QString()));
        }
    }

    // Checks labels beyond the first entry by position, counted from 0: index 3 of resolutions is
    // "original". Reordering a list breaks these rows as well as the id lists above.
    void other_labels_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        // clang-format off
        QTest::newRow("original ko") << u"ko"_s << u"resolutions"_s << 3 << u"원본 해상도 (재인코딩만)"_s;
        QTest::newRow("1080 en") << u"en"_s << u"resolutions"_s << 2 << u"1080p (1920\u00D71080)"_s;
        QTest::newRow("quality en") << u"en"_s << u"goals"_s << 1 << u"Quality \u2014 slower, sharper"_s;
        QTest::newRow("quality gif ko") << u"ko"_s << u"gif_goals"_s << 1 << u"품질 \u2014 느려도 깔끔하게"_s;
        QTest::newRow("smallest gif ko") << u"ko"_s << u"gif_goals"_s << 2 << u"가장 작게 \u2014 공유용"_s;
        QTest::newRow("smallest gif en") << u"en"_s << u"gif_goals"_s << 2 << u"Smallest \u2014 for sharing"_s;
        QTest::newRow("fit ko") << u"ko"_s << u"goals"_s << 2 << u"용량 제한에 맞추기 \u2014 보내기용"_s;
        QTest::newRow("fit gif en") << u"en"_s << u"gif_goals"_s << 3 << u"Fit under a size"_s;
        QTest::newRow("128 ko") << u"ko"_s << u"audio"_s << 1 << u"128 kbps (권장)"_s;
        QTest::newRow("64 en") << u"en"_s << u"audio"_s << 3 << u"64 kbps (voice)"_s;
        QTest::newRow("256 ko") << u"ko"_s << u"gif_colors"_s << 1 << u"256색 (선명)"_s;
        QTest::newRow("dark ko") << u"ko"_s << u"appearance_modes"_s << 2 << u"다크"_s;
        QTest::newRow("m4v") << u"en"_s << u"output_formats"_s << 4 << u"M4V (.m4v)"_s;
        // clang-format on
    }
    void other_labels() {
        QFETCH(QString, lang);
        QFETCH(QString, list);
        QFETCH(int, index);
        QFETCH(QString, label);
        const TextOptions options = option_list(I18n(lang), list);
        // Guards at(), which requires a valid index. A list that came back empty or too short
        // fails here.
        QVERIFY(index < options.size());
        QCOMPARE(options.at(index).second, label);
    }

    // The system is passed in as data, so the lists of all three systems are checked on whatever
    // machine runs the test. Comparing whole lists covers ids, labels and order together.
    void encoders_per_system_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<TextOptions>("expected");
        // clang-format off
        QTest::newRow("macos ko") << Os::MacOS << u"ko"_s << TextOptions{
            {u"cpu_h265"_s, u"H.265 (CPU) \u2014 용량\u00B7화질 균형 (권장)"_s},
            {u"cpu_h264"_s, u"H.264 (CPU) \u2014 호환성 최고"_s},
            {u"vtb_h264"_s, u"H.264 \u2014 Apple VideoToolbox (빠름, CPU보다 용량 큼)"_s},
            {u"vtb_hevc"_s, u"H.265 \u2014 Apple VideoToolbox (빠름, CPU보다 용량 큼)"_s}};
        QTest::newRow("macos en") << Os::MacOS << u"en"_s << TextOptions{
            {u"cpu_h265"_s, u"H.265 (CPU) \u2014 balanced size & quality (recommended)"_s},
            {u"cpu_h264"_s, u"H.264 (CPU) \u2014 best compatibility"_s},
            {u"vtb_h264"_s, u"H.264 \u2014 Apple VideoToolbox (fast, larger than CPU)"_s},
            {u"vtb_hevc"_s, u"H.265 \u2014 Apple VideoToolbox (fast, larger than CPU H.265)"_s}};
        QTest::newRow("windows ko") << Os::Windows << u"ko"_s << TextOptions{
            {u"cpu_h264"_s, u"H.264 (CPU) \u2014 호환성 최고"_s},
            {u"cpu_h265"_s, u"H.265 (CPU) \u2014 용량 가장 작게 (느릴 수 있음)"_s},
            {u"nvenc_h264"_s, u"H.264 \u2014 NVIDIA NVENC (빠름)"_s},
            {u"nvenc_hevc"_s, u"H.265 \u2014 NVIDIA NVENC (빠름, 용량은 CPU H.265보다 덜 작을 수 있음)"_s}};
        QTest::newRow("windows en") << Os::Windows << u"en"_s << TextOptions{
            {u"cpu_h264"_s, u"H.264 (CPU) \u2014 best compatibility"_s},
            {u"cpu_h265"_s, u"H.265 (CPU) \u2014 smallest size (may be slow)"_s},
            {u"nvenc_h264"_s, u"H.264 \u2014 NVIDIA NVENC (fast)"_s},
            {u"nvenc_hevc"_s, u"H.265 \u2014 NVIDIA NVENC (fast)"_s}};
        // Linux offers just the two CPU encoders, with the same labels and order as the first two
        // Windows entries.
        QTest::newRow("linux ko") << Os::Linux << u"ko"_s << TextOptions{
            {u"cpu_h264"_s, u"H.264 (CPU) \u2014 호환성 최고"_s},
            {u"cpu_h265"_s, u"H.265 (CPU) \u2014 용량 가장 작게 (느릴 수 있음)"_s}};
        QTest::newRow("linux en") << Os::Linux << u"en"_s << TextOptions{
            {u"cpu_h264"_s, u"H.264 (CPU) \u2014 best compatibility"_s},
            {u"cpu_h265"_s, u"H.265 (CPU) \u2014 smallest size (may be slow)"_s}};
        // clang-format on
    }
    void encoders_per_system() {
        QFETCH(Os, os);
        QFETCH(QString, lang);
        QFETCH(TextOptions, expected);
        QCOMPARE(I18n(lang).encoders(os), expected);
        // The method and the free function must agree, so the same expected list is checked
        // against both.
        QCOMPARE(detail::encoders_for_platform(lang, os), expected);
    }

    // The free function takes a raw language code, which need not be one that I18n would accept.
    // Comparing with the "ko" result is enough here, since encoders_per_system already fixes the
    // Korean labels.
    void encoder_labels_are_korean_unless_english() {
        QCOMPARE(detail::encoders_for_platform(u"fr"_s, Os::Windows),
                 detail::encoders_for_platform(u"ko"_s, Os::Windows));
        QCOMPARE(detail::encoders_for_platform(QString(), Os::MacOS),
                 detail::encoders_for_platform(u"ko"_s, Os::MacOS));
    }

    // The system decides the way of installing and the language decides the sentence around it, so
    // both are columns.
    void gifsicle_note_says_how_to_get_it_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("note");
        QTest::newRow("linux ko") << Os::Linux << u"ko"_s
                                  << u"'가장 작게'에는 gifsicle 프로그램이 필요합니다. 터미널에서 "
                                     u"\"sudo apt install gifsicle\"로 설치해 주세요."_s;
        QTest::newRow("macos en") << Os::MacOS << u"en"_s
                                  << u"'Smallest' needs the gifsicle program. Install it with "
                                     u"\"brew install gifsicle\" in a terminal."_s;
        QTest::newRow("windows en") << Os::Windows << u"en"_s
                                    << u"'Smallest' needs the gifsicle program. Put gifsicle.exe "
                                       u"in the same folder as Quarnel."_s;
    }
    void gifsicle_note_says_how_to_get_it() {
        QFETCH(Os, os);
        QFETCH(QString, lang);
        QFETCH(QString, note);
        QCOMPARE(I18n(lang).gifsicle_note(os), note);
    }

    void language_choices_name_themselves() {
        // Each language is named in its own script whichever one is active, so a user can find
        // their own language while the other is shown. The list sits in a variable because the
        // preprocessor would split bare braces at their commas inside QCOMPARE.
        const TextOptions expected{{u"ko"_s, u"한국어"_s}, {u"en"_s, u"English"_s}};
        QCOMPARE(I18n(u"ko"_s).lang_labels(), expected);
        QCOMPARE(I18n(u"en"_s).lang_labels(), expected);
    }

    void text_lookups_data() {
        QTest::addColumn<QString>("list"); // which list, in which language
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("label of 720") << u"resolutions en"_s << u"label"_s << u"720"_s << u"720p (1280\u00D7720)"_s;
        // 360 is not among 480, 720, 1080 and original, so the first entry's label is returned.
        QTest::newRow("label of 360 falls back") << u"resolutions en"_s << u"label"_s << u"360"_s << u"480p (854\u00D7480)"_s;
        // An encoder id that belongs to another system is treated like any unknown id. The macOS
        // list has no nvenc_h264, so the lookup gives its first entry, H.265 on the CPU.
        QTest::newRow("label of nvenc on macos") << u"encoders macos ko"_s << u"label"_s << u"nvenc_h264"_s << u"H.265 (CPU) \u2014 용량\u00B7화질 균형 (권장)"_s;
        QTest::newRow("label of nvenc on macos en") << u"encoders macos en"_s << u"label"_s << u"nvenc_h264"_s << u"H.265 (CPU) \u2014 balanced size & quality (recommended)"_s;
        QTest::newRow("label, id case differs") << u"appearance en"_s << u"label"_s << u"Dark"_s << u"Auto"_s;
        QTest::newRow("id of a label") << u"goals en"_s << u"id"_s << u"Quality \u2014 slower, sharper"_s << u"quality"_s;
        // Labels are searched only in the list that is passed in. The English label is not in the
        // Korean list, so the first id, optimal, comes back although quality exists there. A label
        // must therefore be resolved with the list it was taken from.
        QTest::newRow("id of the other language's label") << u"goals ko"_s << u"id"_s << u"Quality \u2014 slower, sharper"_s << u"optimal"_s;
        QTest::newRow("id of a Korean label") << u"goals ko"_s << u"id"_s << u"품질 우선 \u2014 느려도 선명하게"_s << u"quality"_s;
        QTest::newRow("id of a gif goal") << u"gif_goals en"_s << u"id"_s << u"Quality \u2014 slower, cleaner"_s << u"quality"_s;
        // The search compares labels, not ids: "dark" is an id here while the label is "Dark", so
        // the result is the first id, system. The next two rows show that case and trailing spaces
        // count too.
        QTest::newRow("id of an id is not a label") << u"appearance en"_s << u"id"_s << u"dark"_s << u"system"_s;
        QTest::newRow("id, label case differs") << u"appearance en"_s << u"id"_s << u"DARK"_s << u"system"_s;
        QTest::newRow("id, label padded") << u"appearance en"_s << u"id"_s << u"Dark "_s << u"system"_s;
        QTest::newRow("id of a language") << u"languages"_s << u"id"_s << u"English"_s << u"en"_s;
        QTest::newRow("id of the last encoder") << u"encoders windows en"_s << u"id"_s << u"H.265 \u2014 NVIDIA NVENC (fast)"_s << u"nvenc_hevc"_s;
        QTest::newRow("id of an unknown format") << u"formats ko"_s << u"id"_s << u"WEBM"_s << u"same"_s;
        // clang-format on
    }
    void text_lookups() {
        QFETCH(QString, list);
        QFETCH(QString, lookup);
        QFETCH(QString, argument);
        QFETCH(QString, result);
        const I18n ko(u"ko"_s);
        const I18n en(u"en"_s);
        const QHash<QString, TextOptions> lists{
            {u"resolutions en"_s, en.resolutions()},
            {u"encoders macos ko"_s, ko.encoders(Os::MacOS)},
            {u"encoders macos en"_s, en.encoders(Os::MacOS)},
            {u"encoders windows en"_s, en.encoders(Os::Windows)},
            {u"appearance en"_s, en.appearance_modes()},
            {u"goals en"_s, en.goals()},
            {u"goals ko"_s, ko.goals()},
            {u"gif_goals en"_s, en.gif_goals()},
            {u"formats ko"_s, ko.output_formats()},
            {u"languages"_s, I18n::lang_labels()},
        };
        // Without this check, a misspelt list name in a row would silently look things up in an
        // empty list.
        QVERIFY(lists.contains(list));
        const TextOptions options = lists.value(list);
        // Any value other than "label" in this column runs the lookup from label to id.
        if (lookup == "label"_L1) {
            QCOMPARE(I18n::label_from_id(argument, options), result);
        } else {
            QCOMPARE(I18n::id_from_label(argument, options), result);
        }
    }

    void number_lookups() {
        const I18n ko(u"ko"_s);
        const I18n en(u"en"_s);
        // Audio: unknown labels give the recommended 128, not the first entry's 160.
        QCOMPARE(I18n::int_from_audio_label(u"96 kbps"_s, en.audio()), 96);
        QCOMPARE(I18n::int_from_audio_label(u"64 kbps (음성 위주)"_s, ko.audio()), 64);
        // The same label gave 64 with the Korean list. The English list does not contain it, so
        // the answer is 128, even though a 64 entry exists there.
        QCOMPARE(I18n::int_from_audio_label(u"64 kbps (음성 위주)"_s, en.audio()), 128);
        QCOMPARE(I18n::int_from_audio_label(u"160 KBPS"_s, en.audio()), 128);
        QCOMPARE(I18n::int_from_audio_label(QString(), en.audio()), 128);
        // 160 is the first entry and a real match, so it must not be replaced by the 128 fallback.
        QCOMPARE(I18n::int_from_audio_label(u"160 kbps"_s, en.audio()), 160);
        // GIF colours and the generic lookups fall back to the first entry.
        QCOMPARE(I18n::id_from_label(u"256 colors (sharp)"_s, en.gif_colors()), 256);
        // Here 128 is the first entry's id: the English label is not found in the Korean list, so
        // 256 is lost.
        QCOMPARE(I18n::id_from_label(u"256 colors (sharp)"_s, ko.gif_colors()), 128);
        QCOMPARE(I18n::label_from_id(256, ko.gif_colors()), u"256색 (선명)"_s);
        QCOMPARE(I18n::label_from_id(64, en.gif_colors()), u"128 colors (smaller)"_s);
        QCOMPARE(I18n::label_from_id(96, en.audio()), u"96 kbps"_s);
    }

    // The order of choice is a known code first, then the stored language if the code is empty,
    // then Korean. An unknown code does not fall through to the stored language: "fr" with "en"
    // stored gives "ko". Codes are case sensitive, so "EN" counts as unknown.
    void construction_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("stored"); // settings file content; empty: no file
        QTest::addColumn<QString>("lang");
        // clang-format off
        QTest::newRow("ko") << u"ko"_s << QByteArray(R"({"language": "en"})") << u"ko"_s;
        QTest::newRow("en") << u"en"_s << QByteArray() << u"en"_s;
        QTest::newRow("fr") << u"fr"_s << QByteArray(R"({"language": "en"})") << u"ko"_s;
        QTest::newRow("EN") << u"EN"_s << QByteArray() << u"ko"_s;
        QTest::newRow("stored en") << QString() << QByteArray(R"({"language": "en"})") << u"en"_s;
        QTest::newRow("stored ko") << QString() << QByteArray(R"({"language": "ko"})") << u"ko"_s;
        QTest::newRow("nothing stored") << QString() << QByteArray() << u"ko"_s;
        // The closing brace is missing, so the file is not valid JSON and its "en" is not used.
        QTest::newRow("stored file invalid") << QString() << QByteArray("{\"language\": \"en\"") << u"ko"_s;
        // clang-format on
    }
    void construction() {
        QFETCH(QString, code);
        QFETCH(QByteArray, stored);
        QFETCH(QString, lang);
        // The file has to exist before the I18n below is built, because an empty code takes its
        // language from the settings at that moment.
        if (!stored.isEmpty()) {
            write_settings(stored);
        }
        const I18n i18n(code);
        // lang() reports the language that was settled on, not the code passed in: building with
        // "fr" gives "ko".
        QCOMPARE(i18n.lang(), lang);
        QCOMPARE(i18n.t(u"ready"_s), lang == "en"_L1 ? u"Ready"_s : u"준비됨"_s);
        // Building never writes the settings.
        QCOMPARE(read_settings(), stored);
    }

    // Starts from a file with two settings, so the test can show that storing the language leaves
    // the other one, appearance, as it was.
    void change_language_switches_and_stores() {
        write_settings(R"({"language": "ko", "appearance": "dark"})");
        I18n i18n(u"ko"_s);
        i18n.change_language(u"en"_s);
        QCOMPARE(i18n.lang(), u"en"_s);
        QCOMPARE(i18n.t(u"done"_s), u"Done"_s);
        // Option lists must follow the switch too, not just single texts.
        QCOMPARE(i18n.goals().first().second,
                 u"Optimal \u2014 fast + smaller size (recommended)"_s);
        QCOMPARE(get_language(), u"en"_s);
        QCOMPARE(get_appearance(), u"dark"_s);

        // Switching back on the same object shows that the change works in both directions and is
        // stored each time.
        i18n.change_language(u"ko"_s);
        QCOMPARE(i18n.t(u"done"_s), u"완료"_s);
        QCOMPARE(get_language(), u"ko"_s);
    }

    void change_language_ignores_unknown_codes_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("de") << u"de"_s;
        QTest::newRow("EN") << u"EN"_s;
        QTest::newRow("empty") << QString();
    }
    // Unlike the constructor, which turns an unknown code into Korean, a change to one does
    // nothing. Starting from English makes a wrong fallback to Korean visible.
    void change_language_ignores_unknown_codes() {
        QFETCH(QString, code);
        I18n i18n(u"en"_s);
        i18n.change_language(code);
        QCOMPARE(i18n.lang(), u"en"_s);
        // Relies on the fresh home from init(), where no settings file exists yet. Building the
        // I18n does not create one, so a file found here could only come from the ignored change.
        QVERIFY(!QFileInfo::exists(settings_path()));
    }

    void change_language_reports_a_failed_store() {
        // Creates a directory at the very path of the settings file, so the file cannot be written
        // there and the store has to fail.
        QVERIFY(QDir().mkpath(settings_path()));
        I18n i18n(u"ko"_s);
        // Passes only if the call throws a SettingsError; returning normally or throwing an
        // unrelated type fails the test. A caller that catches the error is left with an object
        // already in the new language.
        QVERIFY_THROWS_EXCEPTION(SettingsError, i18n.change_language(u"en"_s));
        // The switch itself has happened.
        QCOMPARE(i18n.lang(), u"en"_s);
    }
};

// Supplies main() with a core application and no GUI, so the tests run on machines without a
// display.
QTEST_GUILESS_MAIN(TestI18n)
#include "test_i18n.moc"
