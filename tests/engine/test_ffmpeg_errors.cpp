/*
 * Checks, without starting any process, how an exit code and FFmpeg's error text turn into a
 * message key, its Korean or English text and a log entry. The message table, exit codes and hints
 * are tested by themselves first, then user_facing_encode_error, which combines them. Its order of
 * precedence runs from FFmpeg's invalid-data exit code through causes the user can act on,
 * invalid-data hints and no-video hints to the encoder's own words and last the generic text. Its
 * results are largely compared with detail::t, which works only because no two keys share a text.
 * Each _data slot fills the rows that the slot of the same name reads with QFETCH.
 */
#include "engine/tools/ffmpeg_errors.h"

#include <QTest>

using namespace quarnel::engine;
using namespace Qt::StringLiterals;

namespace {

// What a job of that encoder says when it fails; a GIF's words for none.
FailureWords words_of(const QString& encoder) {
    // A name that is no known encoder, such as "nvenc" or "NVENC_h264", falls back to CpuH264 and
    // so ends in the generic message. An empty name stands for a GIF job, which has no video
    // encoder to blame.
    return encoder.isEmpty() ? FailureWords{}
                             : video_failure_words(choice_or(encoder, Encoder::CpuH264));
}

// The order counts: the_keys_are_exposed compares this list entry by entry with the constants of
// message_keys. A new key goes into both lists at the same position.
const QStringList ALL_KEYS = {
    u"invalid_data"_s, u"no_video"_s,          u"file_missing"_s,   u"file_empty"_s,
    u"unreadable"_s,   u"hw_nvenc"_s,          u"hw_vtb"_s,         u"generic"_s,
    u"disk_full"_s,    u"output_unwritable"_s, u"ffmpeg_missing"_s, u"input_is_folder"_s};

// Every text that makes _stderr_hints give a hint, with the hint it gives.
const QList<std::pair<QString, QString>> HINT_TEXTS = {
    {u"in.mp4: Invalid data found when processing input"_s, u"invalid_data"_s},
    {u"AVERROR_INVALIDDATA"_s, u"invalid_data"_s},
    {u"Could not find codec parameters for stream 0"_s, u"invalid_data"_s},
    {u"Unsupported codec with id 0 for input stream 1"_s, u"invalid_data"_s},
    {u"Error while decoding stream #0:0"_s, u"invalid_data"_s},
    {u"[mov,mp4 @ 0x1] moov atom not found"_s, u"invalid_data"_s},
    {u"stream 1, offset 0x30: partial file"_s, u"invalid_data"_s},
    {u"[h264 @ 0x1] corrupt decoded frame"_s, u"invalid_data"_s},
    {u"Stream specifier matches no video stream"_s, u"no_video"_s},
    {u"Output file #0 does not contain any stream"_s, u"no_video"_s},
};

// FFmpeg's advisory after a run on an input without sound, word for word (FFmpeg 5.1).
const QString UNUSED_OPTION_ADVISORY =
    u"Codec AVOption b (set bitrate (in bits/s)) specified for output file #0 (/v/out.mp4) has "
    u"not been used for any stream. The most likely reason is either wrong type (e.g. a video "
    u"option with no video streams) or that it is a private option of some encoder which was "
    u"not actually used for any stream."_s;

// n copies of one code point (which may lie outside the BMP).
QString repeated(char32_t code_point, int n) {
    QString text;
    for (int i = 0; i < n; ++i) {
        // A code point above U+FFFF takes two QChar units, so QString(n, ch) could not hold it.
        // Repeating U+1F600 4000 times gives a string whose size() is 8000.
        text += QString::fromUcs4(&code_point, 1);
    }
    return text;
}

} // namespace

// The class has no fields and no set-up, so a test or a single row can be run alone and in any
// order.
class TestFfmpegErrors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- message table -------------------------------------------------------------------

    void every_key_has_distinct_korean_and_english_texts() {
        QSet<QString> seen;
        for (const QString& key : ALL_KEYS) {
            // t() answers an unknown key with the generic text. A key without an entry of its own
            // therefore shows up below as a duplicate of "generic", whichever of the two comes
            // first in the list.
            const QString ko = detail::t(key, u"ko"_s);
            const QString en = detail::t(key, u"en"_s);
            QVERIFY2(!ko.isEmpty() && !en.isEmpty(), qPrintable(key));
            QVERIFY2(ko != en, qPrintable(key));
            // No two keys share a text, so a wrong key can never pass for the right one.
            QVERIFY2(!seen.contains(ko) && !seen.contains(en), qPrintable(key));
            // Both languages go into one set, and only after the check, so the Korean text of one
            // key is also compared with the English text of the others.
            seen << ko << en;
        }
    }

    // These texts are written out because tests that compare with detail::t on both sides would
    // not notice a change of wording. The row names say which detail is easily lost.
    void texts_that_are_easy_to_get_wrong_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // The middle dot is given as an escape because it is hard to tell from other dots on the
        // screen. The text has one line feed, between its two sentences, and none at the end.
        QTest::newRow("invalid_data ko: middle dot, one line feed")
            << "invalid_data"
            << "ko"
            << u"지원하지 않는 비디오 형식이거나 파일이 손상되었습니다.\n"
               u"다른 MP4\u00b7MOV 파일을 선택해 주세요."_s;
        QTest::newRow("invalid_data en") << "invalid_data"
                                         << "en"
                                         << "This video format is not supported or the file may "
                                            "be damaged.\nPlease choose another MP4 or MOV file.";
        QTest::newRow("unreadable ko: middle dot")
            << "unreadable"
            << "ko"
            << u"이 파일을 읽을 수 없습니다. 다른 비디오 파일을 선택해 주세요.\n"
               u"(일부 코덱\u00b7컨테이너는 지원되지 않을 수 있습니다.)"_s;
        QTest::newRow("unreadable en") << "unreadable"
                                       << "en"
                                       << "This file could not be read. Please choose another "
                                          "video file.\n(Some codecs or containers are not "
                                          "supported.)";
        // Korean writes GPU(NVENC) closed up and English puts a space before the bracket. The two
        // rows keep an edit in one language from being carried over to the other.
        QTest::newRow("hw_nvenc ko: GPU(NVENC) without space")
            << "hw_nvenc"
            << "ko"
            << u"GPU(NVENC) 인코딩에 실패했습니다.\n"
               u"인코더를 H.264 (CPU) 또는 H.265 (CPU)로 바꾼 뒤 다시 시도해 주세요."_s;
        QTest::newRow("hw_nvenc en: GPU (NVENC) with space")
            << "hw_nvenc"
            << "en"
            << "GPU (NVENC) encoding failed.\nSwitch the encoder to H.264 (CPU) or H.265 (CPU) "
               "and try again.";
        QTest::newRow("hw_vtb ko") << "hw_vtb"
                                   << "ko"
                                   << u"VideoToolbox 인코딩에 실패했습니다.\n"
                                      u"H.264 (CPU) 또는 H.265 (CPU)로 다시 시도해 주세요."_s;
        QTest::newRow("hw_vtb en")
            << "hw_vtb"
            << "en"
            << "VideoToolbox encoding failed.\nTry again with H.264 (CPU) or H.265 (CPU).";
        QTest::newRow("no_video ko")
            << "no_video"
            << "ko" << u"비디오 스트림을 찾을 수 없습니다. 다른 파일을 선택해 주세요."_s;
        QTest::newRow("no_video en") << "no_video"
                                     << "en"
                                     << "No video stream was found. Please choose another file.";
        QTest::newRow("file_missing ko") << "file_missing"
                                         << "ko" << u"입력 파일을 찾을 수 없습니다."_s;
        QTest::newRow("file_missing en") << "file_missing"
                                         << "en"
                                         << "The input file could not be found.";
        QTest::newRow("file_empty ko") << "file_empty"
                                       << "ko" << u"입력 파일이 비어 있습니다."_s;
        QTest::newRow("file_empty en") << "file_empty"
                                       << "en"
                                       << "The input file is empty.";
        QTest::newRow("generic ko")
            << "generic"
            << "ko" << u"변환에 실패했습니다. 다른 파일이나 설정으로 다시 시도해 주세요."_s;
        QTest::newRow("generic en") << "generic"
                                    << "en"
                                    << "Conversion failed. Please try another file or settings.";
    }
    void texts_that_are_easy_to_get_wrong() {
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // The whole text is compared, so line feeds, spaces and the closing full stop count too.
        QCOMPARE(detail::t(key, lang), expected);
    }

    // The expected text is given as another pair of key and language that does exist. A row thus
    // shows where the fallback lands and leaves the wording to the tests above.
    void t_falls_back_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("same_as_key");
        QTest::addColumn<QString>("same_as_lang");
        // An unknown language changes the language alone: the key keeps its own text, in English.
        QTest::newRow("unknown language fr") << "no_video"
                                             << "fr"
                                             << "no_video"
                                             << "en";
        QTest::newRow("empty language") << "hw_vtb"
                                        << ""
                                        << "hw_vtb"
                                        << "en";
        // "KO" is not taken for "ko", so it counts as an unknown language and gives English, not
        // Korean.
        QTest::newRow("language codes are exact") << "file_empty"
                                                  << "KO"
                                                  << "file_empty"
                                                  << "en";
        // An unknown key changes the key alone: the generic text still comes in the language asked
        // for.
        QTest::newRow("unknown key, ko") << "nope"
                                         << "ko"
                                         << "generic"
                                         << "ko";
        QTest::newRow("unknown key, en") << "nope"
                                         << "en"
                                         << "generic"
                                         << "en";
        // Both fallbacks at once: the empty key leads to "generic" and "de" to English.
        QTest::newRow("empty key, other language") << ""
                                                   << "de"
                                                   << "generic"
                                                   << "en";
        QTest::newRow("keys are exact") << "Generic"
                                        << "ko"
                                        << "generic"
                                        << "ko";
    }
    void t_falls_back() {
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, same_as_key);
        QFETCH(QString, same_as_lang);
        QCOMPARE(detail::t(key, lang), detail::t(same_as_key, same_as_lang));
    }

    // ---- exit codes ----------------------------------------------------------------------

    void normalize_exit_code_data() {
        // Windows reports exit codes as unsigned 32-bit numbers, so a negative code arrives as a
        // large positive one. Values from 2^31 to 2^32-1 are brought back by taking off 2^32, and
        // the smaller and negative ones in these rows stay as they are.
        QTest::addColumn<qint64>("code");
        QTest::addColumn<qint64>("expected");
        // Each number is wrapped in qint64 because Qt Test insists that a value has exactly the
        // type of its column, and a bare 0 is an int.
        QTest::newRow("0") << qint64(0) << qint64(0);
        QTest::newRow("1") << qint64(1) << qint64(1);
        // -1 also stands for "no exit code". The row for 2^32-1 ends at the same value, so after
        // normalizing the two can no longer be told apart.
        QTest::newRow("-1 (no code)") << qint64(-1) << qint64(-1);
        QTest::newRow("-9") << qint64(-9) << qint64(-9);
        QTest::newRow("signed invalid data") << qint64(-1094995529) << qint64(-1094995529);
        // The largest value that must not be changed; the next row is the first one that wraps.
        QTest::newRow("INT32_MAX stays") << qint64(2147483647) << qint64(2147483647);
        // 2147483648 - 4294967296 = -2147483648, the lowest signed 32-bit number.
        QTest::newRow("2^31") << qint64(2147483648) << qint64(-2147483648);
        QTest::newRow("2^32-1") << qint64(4294967295) << qint64(-1);
        // 3199971767 - 4294967296 = -1094995529, the value of FFmpeg's AVERROR_INVALIDDATA.
        QTest::newRow("unsigned invalid data") << qint64(3199971767) << qint64(-1094995529);
        // The neighbour has to land one higher, at -1094995528, which is no longer the
        // invalid-data code. It shows that the whole range is converted and not that one number
        // alone.
        QTest::newRow("one above unsigned invalid data")
            << qint64(3199971768) << qint64(-1094995528);
    }
    void normalize_exit_code() {
        QFETCH(qint64, code);
        QFETCH(qint64, expected);
        // The qualified name is needed: inside the class the bare one would find this slot and not
        // the function under test.
        QCOMPARE(quarnel::engine::normalize_exit_code(code), expected);
    }

    // ---- hints ---------------------------------------------------------------------------

    void stderr_hints_data() {
        // The two flags spell out the expected set of keys, so a row can ask for neither, one or
        // both hints.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("invalid_data");
        QTest::addColumn<bool>("no_video");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("harmless") << "frame=  10 fps=0.0 q=-1.0 Lsize=N/A" << false << false;
        QTest::newRow("invalid data")
            << "in.mp4: Invalid data found when processing input" << true << false;
        QTest::newRow("invaliddata") << "AVERROR_INVALIDDATA" << true << false;
        // The line breaks off after "parameters" with no stream named: a fragment of FFmpeg's
        // sentence is enough for the hint.
        QTest::newRow("could not find codec") << "Could not find codec parameters" << true << false;
        QTest::newRow("unsupported codec") << "Unsupported codec with id 0" << true << false;
        QTest::newRow("error while decoding")
            << "Error while decoding stream #0:0" << true << false;
        // Case is ignored, so capitals match as well as FFmpeg's usual small letters.
        QTest::newRow("moov atom, capitals") << "MOOV ATOM NOT FOUND" << true << false;
        QTest::newRow("partial file") << "stream 0, offset 0x30: partial file" << true << false;
        // "corrupt" counts inside a longer word too. That catches "corrupted", and it is also why
        // a folder called "Corrupted backups" must be taken out of the text first.
        QTest::newRow("corrupt inside a word") << "Packet corrupted" << true << false;
        QTest::newRow("no video stream")
            << "Output file #0 does not contain: No Video Stream" << false << true;
        QTest::newRow("does not contain any stream")
            << "Output file #0 does not contain any stream" << false << true;
        // Both hints are reported when both texts are there. Choosing between them is left to
        // user_facing_encode_error, which puts invalid data first.
        QTest::newRow("both") << "corrupt header\nno video stream" << true << true;
        // A line break does not count as the space between the words, so the end of one line and
        // the start of the next do not form a hint together.
        QTest::newRow("split across a line break is no match") << "invalid\ndata" << false << false;
    }
    void stderr_hints() {
        QFETCH(QString, text);
        QFETCH(bool, invalid_data);
        QFETCH(bool, no_video);
        // A set, since the order in which hints are found carries no meaning. It stays empty when
        // both flags are false.
        QSet<QString> expected;
        if (invalid_data) {
            expected << u"invalid_data"_s;
        }
        if (no_video) {
            expected << u"no_video"_s;
        }
        QCOMPARE(detail::stderr_hints(text), expected);
    }

    // ---- user-facing message -------------------------------------------------------------

    void user_facing_encode_error_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("key");
        // The text is empty, so the exit code alone decides. It has to be normalized first, and it
        // outranks the NVENC words that the encoder would otherwise bring.
        QTest::newRow("unsigned invalid data outranks the encoder")
            << "" << qint64(3199971767) << "ko"
            << "nvenc_h264"
            << "invalid_data";
        QTest::newRow("signed invalid data") << "" << qint64(-1094995529) << "en"
                                             << ""
                                             << "invalid_data";
        // Text and code disagree here: the text alone would give "no_video", but the exit code is
        // looked at first.
        QTest::newRow("code outranks a no-video text")
            << "no video stream" << qint64(-1094995529) << "en"
            << ""
            << "invalid_data";
        QTest::newRow("hint in capitals") << "[mov] MOOV ATOM NOT FOUND" << qint64(1) << "en"
                                          << "cpu_h264"
                                          << "invalid_data";
        // The first line hints at invalid data and the second at a missing stream. Both fire and
        // the invalid data is reported, not the VideoToolbox words.
        QTest::newRow("invalid data before no video")
            << "corrupt\nno video stream" << qint64(1) << "ko"
            << "vtb_h264"
            << "invalid_data";
        // A hint in the text outranks the hardware words, since switching to a CPU encoder would
        // not help an input without video.
        QTest::newRow("no video, nvenc") << "does not contain any stream" << qint64(1) << "en"
                                         << "nvenc_hevc"
                                         << "no_video";
        QTest::newRow("no video, vtb") << "does not contain any stream" << qint64(1) << "ko"
                                       << "vtb_hevc"
                                       << "no_video";
        // This error line matches no hint, so the encoder decides and its advice to switch to the
        // CPU is given.
        QTest::newRow("nvenc_hevc") << "Error initializing output stream" << qint64(1) << "en"
                                    << "nvenc_hevc"
                                    << "hw_nvenc";
        QTest::newRow("vtb_h264") << "x" << qint64(1) << "ko"
                                  << "vtb_h264"
                                  << "hw_vtb";
        QTest::newRow("cpu_h265") << "x" << qint64(1) << "en"
                                  << "cpu_h265"
                                  << "generic";
        QTest::newRow("no encoder") << "" << qint64(1) << "ko"
                                    << ""
                                    << "generic";
        // words_of does not know this name and falls back to the CPU encoder, hence the generic
        // text. The next row does the same for a known name with its prefix in capitals.
        QTest::newRow("nvenc without underscore") << "" << qint64(1) << "en"
                                                  << "nvenc"
                                                  << "generic";
        QTest::newRow("prefix is case-sensitive") << "" << qint64(1) << "en"
                                                  << "NVENC_h264"
                                                  << "generic";
        // A job that failed without an exit code passes -1. The encoder's words are still used,
        // just as for exit code 1.
        QTest::newRow("unexpected failure, vtb") << "" << qint64(-1) << "en"
                                                 << "vtb_hevc"
                                                 << "hw_vtb";
        QTest::newRow("other language gives English") << "" << qint64(1) << "fr"
                                                      << ""
                                                      << "generic";
    }
    void user_facing_encode_error() {
        QFETCH(QString, text);
        QFETCH(qint64, code);
        QFETCH(QString, lang);
        QFETCH(QString, encoder);
        QFETCH(QString, key);
        // Language fallback happens in t() on this side too, so the row with "fr" expects the
        // English text without naming it.
        QCOMPARE(quarnel::engine::user_facing_encode_error(text, code, lang, words_of(encoder)),
                 detail::t(key, lang));
    }

    void user_facing_encode_error_defaults_to_korean_without_encoder() {
        // Written out and not taken from t(), so that the default itself is held: without a
        // language the message is Korean, and without an encoder it is the generic one.
        QCOMPARE(quarnel::engine::user_facing_encode_error(QString(), 1),
                 u"변환에 실패했습니다. 다른 파일이나 설정으로 다시 시도해 주세요."_s);
        QCOMPARE(quarnel::engine::user_facing_encode_error(QString(), 3199971767),
                 detail::t(u"invalid_data"_s, u"ko"_s));
    }

    // ---- log detail ----------------------------------------------------------------------

    void log_detail_data() {
        // The entry is a head line with the exit code as received and as normalized, then the
        // trimmed text on the lines below it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << qint64(1) << "[ffmpeg] exit code: 1 (normalized: 1)";
        // Nothing is left of this text after trimming, so the entry ends after the head line, with
        // no line feed and no empty line.
        QTest::newRow("white space only")
            << " \n\t\r\n  " << qint64(1) << "[ffmpeg] exit code: 1 (normalized: 1)";
        // Both forms are logged because they differ here: the raw number is what the system
        // reported, the normalized one is what the message was chosen by.
        QTest::newRow("unsigned invalid data")
            << "" << qint64(3199971767)
            << "[ffmpeg] exit code: 3199971767 (normalized: -1094995529)";
        QTest::newRow("no exit code") << "spawn failed" << qint64(-1)
                                      << "[ffmpeg] exit code: -1 (normalized: -1)\nspawn failed";
        // Only the outer white space goes, including the two spaces before "line one" and the one
        // after "line two". The empty line between them and the space that starts the second stay.
        QTest::newRow("trimmed at both ends, inner lines kept")
            << "\n\n  line one\n\n line two \r\n\n"
            << qint64(4294967295)
            << "[ffmpeg] exit code: 4294967295 (normalized: -1)\nline one\n\n line two";
    }
    void log_detail() {
        QFETCH(QString, text);
        QFETCH(qint64, code);
        QFETCH(QString, expected);
        QCOMPARE(log_detail_for_failure(text, code), expected);
    }

    void log_detail_keeps_the_last_4000_characters() {
        QString text;
        for (int i = 0; i < 10000; ++i) {
            // Cycling through the alphabet makes a shifted cut visible. The last 4000 of 10000
            // letters start at index 6000, and 6000 % 26 is 20, a 'u'; a cut one place off would
            // start with 't' or 'v'.
            text += QChar(u'a' + i % 26);
        }
        const QString detail_text = log_detail_for_failure(text, 1);
        // The limit applies to FFmpeg's text alone. The head line comes on top of the 4000
        // characters.
        QCOMPARE(detail_text, u"[ffmpeg] exit code: 1 (normalized: 1)\n"_s + text.right(4000));
    }

    void log_detail_cuts_after_trimming() {
        // 4000 characters followed by white space: the white space goes first, so all 4000
        // remain.
        const QString body = QString(3999, u'x') + u'y';
        // The text has 1 + 4000 + 500 characters. If it were cut before trimming, the last 4000
        // would be 3500 of the body and 500 line feeds, and only those 3500 would be left in the
        // log.
        const QString detail_text = log_detail_for_failure(u"\n"_s + body + QString(500, u'\n'), 2);
        QCOMPARE(detail_text, u"[ffmpeg] exit code: 2 (normalized: 2)\n"_s + body);
    }

    void log_detail_counts_code_points_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tail");
        const QString emoji = repeated(U'\U0001F600', 1);
        // 5000 code points are 10000 units here. Keeping 4000 code points means 8000 units; a
        // limit counted in units would keep only half as many faces.
        QTest::newRow("all outside the BMP")
            << repeated(U'\U0001F600', 5000) << repeated(U'\U0001F600', 4000);
        // 2 + 1 + 3999 makes 4002 code points, so just "ab" is dropped. The last 4000 units would
        // begin with the second half of the emoji's surrogate pair and leave a broken character at
        // the start.
        QTest::newRow("pair at the cut is kept whole")
            << u"ab"_s + emoji + QString(3999, u'z') << emoji + QString(3999, u'z');
        // Exactly at the limit nothing may be cut, although size() says 8000.
        QTest::newRow("exactly 4000 code points, 8000 units")
            << repeated(U'\U0001F600', 4000) << repeated(U'\U0001F600', 4000);
        QTest::newRow("shorter text kept whole")
            << u"x"_s + repeated(U'\U0001F600', 10) << u"x"_s + repeated(U'\U0001F600', 10);
    }
    void log_detail_counts_code_points() {
        QFETCH(QString, text);
        QFETCH(QString, tail);
        QCOMPARE(log_detail_for_failure(text, 0),
                 u"[ffmpeg] exit code: 0 (normalized: 0)\n"_s + tail);
    }

    // ---- the hints are FFmpeg's words, not file names or advisories -------------------------

    void the_unused_option_advisory_gives_no_hint() {
        // The advisory speaks of "no video streams", which contains the hint "no video stream",
        // though the only thing it reports is an option that was not used.
        QCOMPARE(detail::stderr_hints(UNUSED_OPTION_ADVISORY), QSet<QString>());
        // Only the advisory is passed over. The line after it is FFmpeg's real complaint and must
        // still give its hint.
        QCOMPARE(detail::stderr_hints(u"frame=0\n"_s + UNUSED_OPTION_ADVISORY +
                                      u"\nOutput file #0 does not contain any stream"_s),
                 QSet<QString>{u"no_video"_s});
        // With the advisory passed over, neither "Conversion failed!" nor the CPU encoder points
        // to a cause, so the generic text remains.
        QCOMPARE(quarnel::engine::user_facing_encode_error(UNUSED_OPTION_ADVISORY +
                                                               u"\nConversion failed!"_s,
                                                           1, u"en"_s, words_of(u"cpu_h264"_s)),
                 detail::t(u"generic"_s, u"en"_s));
    }

    void without_paths_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("expected");
        // Only the paths go; the quotes and the colon around them stay. "Corrupted" disappears
        // with its path, which is the point of the removal.
        QTest::newRow("input and output")
            << "Input #0, mov, from '/v/Corrupted backups/in.mp4':\n/o/out.mp4: error"
            << QStringList{u"/v/Corrupted backups/in.mp4"_s, u"/o/out.mp4"_s}
            << "Input #0, mov, from '':\n: error";
        // A name that starts with a dash is given to FFmpeg as ./-corrupt.mp4, so that it is not
        // read as an option. The caller passes the bare name, and the "./" in front has to go with
        // it.
        QTest::newRow("the form on the command line")
            << "from './-corrupt.mp4': x" << QStringList{u"-corrupt.mp4"_s} << "from '': x";
        // The shorter path is listed first and is also the start of the longer one. Taking it out
        // first would turn /v/x.mp4.mkv into a stray ".mkv", so the order of the list must not
        // decide.
        QTest::newRow("one path inside the other")
            << "a /v/x.mp4.mkv b /v/x.mp4 c" << QStringList{u"/v/x.mp4"_s, u"/v/x.mp4.mkv"_s}
            << "a  b  c";
        // An empty path, such as that of an output not known, must leave the text untouched.
        QTest::newRow("no paths") << "invalid data" << QStringList{u""_s} << "invalid data";
    }
    void without_paths() {
        QFETCH(QString, text);
        QFETCH(QStringList, paths);
        QFETCH(QString, expected);
        QCOMPARE(detail::without_paths(text, paths), expected);
    }

    void paths_are_never_read_as_hints_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        const QStringList words{u"Corrupted backups"_s, u"invalid data"_s, u"partial file"_s,
                                u"no video stream"_s, u"Moov Atom Not Found"_s};
        // Each word is tried twice: as a folder that input and output share, and as the beginning
        // of both file names.
        for (const QString& word : words) {
            QTest::addRow("folder '%s'", qPrintable(word))
                << u"/home/u/"_s + word + u"/clip.mp4"_s << u"/home/u/"_s + word + u"/o.mp4"_s;
            QTest::addRow("file '%s'", qPrintable(word))
                << u"/v/"_s + word + u".mov"_s << u"/v/"_s + word + u"_QNo.mov"_s;
        }
    }
    void paths_are_never_read_as_hints() {
        QFETCH(QString, input);
        QFETCH(QString, output);
        // Built like FFmpeg's own log: it names both files before it gives the real reason. The
        // last line matches no hint, so any hint found here could only have come from a path.
        const QString tail = u"Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '"_s + input +
                             u"':\n  Duration: 00:00:02.00\nOutput #0, mp4, to '"_s + output +
                             u"':\n[h264_nvenc @ 0x1] Cannot load libcuda.so.1\n"_s;
        // Input and output are passed along so that their names can be taken out of the text. What
        // is left points to no other cause, and the NVENC words are given.
        QCOMPARE(quarnel::engine::user_facing_encode_error(
                     tail, 1, u"en"_s, words_of(u"nvenc_h264"_s), input, output),
                 detail::t(u"hw_nvenc"_s, u"en"_s));
    }

    void every_hint_still_fires_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        for (const auto& [text, key] : HINT_TEXTS) {
            // Each text names its own row, so a failure shows at once which wording was missed.
            QTest::addRow("%s", qPrintable(text)) << text << key;
        }
    }
    void every_hint_still_fires() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        const QString input = u"/videos/holiday.mp4"_s;
        const QString output = u"/videos/holiday_QNo720p.mp4"_s;
        // The hint stands between the input's name and the advisory. Taking those two out must not
        // take the line between them along.
        const QString tail = u"Input #0, mov, from '"_s + input + u"':\n"_s + text + u"\n"_s +
                             UNUSED_OPTION_ADVISORY + u"\nConversion failed!"_s;
        // VideoToolbox is chosen on purpose: if a hint got lost, the message would be the hardware
        // one and the comparison would fail.
        QCOMPARE(quarnel::engine::user_facing_encode_error(tail, 1, u"ko"_s,
                                                           words_of(u"vtb_h264"_s), input, output),
                 detail::t(key, u"ko"_s));
    }

    // ---- causes the user can act on ------------------------------------------------------

    void actionable_causes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("output");
        // An empty cause means that nothing here is for the user to act on, and the search goes on
        // with hints and encoder.
        QTest::addColumn<QString>("cause");
        const QString out = u"/v/clip_QNo720p.mp4"_s;
        // The words about a full device are enough by themselves: this line names no file at all,
        // yet the output is known to be what FFmpeg was writing.
        QTest::newRow("full disk while writing")
            << "av_interleaved_write_frame(): No space left on device" << qint64(1) << out
            << "disk_full";
        QTest::newRow("full disk at the trailer")
            << "Error writing trailer of /v/clip_QNo720p.mp4: No space left on device" << qint64(1)
            << out << "disk_full";
        QTest::newRow("quota") << "Disk quota exceeded" << qint64(1) << out << "disk_full";
        // Unlike a full disk, a refused permission counts only when the output's path stands in
        // front of it, because the same words can be about another file.
        QTest::newRow("read-only folder")
            << "/v/clip_QNo720p.mp4: Permission denied" << qint64(1) << out << "output_unwritable";
        QTest::newRow("read-only file system") << "/v/clip_QNo720p.mp4: Read-only file system"
                                               << qint64(1) << out << "output_unwritable";
        // For an output, "No such file or directory" is about the folder it should go into, since
        // the file itself is yet to be made.
        QTest::newRow("folder gone") << "/v/clip_QNo720p.mp4: No such file or directory"
                                     << qint64(1) << out << "output_unwritable";
        // The path is passed as -clip_QNo.mp4 but printed with "./" in front, the form it has on
        // the command line. Both have to be recognised as the output.
        QTest::newRow("the output's command-line form")
            << "./-clip_QNo.mp4: Permission denied" << qint64(1) << u"-clip_QNo.mp4"_s
            << "output_unwritable";
        // The same words about the input give no cause: advice on the output folder would send the
        // user to the wrong place.
        QTest::newRow("the input unreadable is not the output")
            << "/v/clip.mp4: Permission denied" << qint64(1) << out << "";
        // With an empty output there is no path to match. Were the empty name taken as found
        // anywhere, every refused permission would be put down to the output folder.
        QTest::newRow("no output known")
            << "/v/clip_QNo720p.mp4: Permission denied" << qint64(1) << ""
            << "";
        // This line also ends in "No such file or directory" but speaks of a library. It must be
        // told from a missing output folder and lead to the advice on installing FFmpeg.
        QTest::newRow("libraries missing")
            << "ffmpeg: error while loading shared libraries: libavdevice.so.59: cannot open "
               "shared object file: No such file or directory"
            << qint64(127) << out << "ffmpeg_missing";
        // 3221225781 is 0xC0000135, the Windows status for a DLL that was not found. The program
        // never got to print anything, so the code has to be enough.
        QTest::newRow("Windows: DLL not found")
            << "" << qint64(3221225781) << out << "ffmpeg_missing";
        // 3221225595 is 0xC000007B, the Windows status for an invalid image, as when 32-bit and
        // 64-bit files are mixed.
        QTest::newRow("Windows: wrong machine type")
            << "" << qint64(3221225595) << out << "ffmpeg_missing";
        QTest::newRow("nothing to act on") << "Conversion failed!" << qint64(1) << out << "";
        // The words for a full disk are part of the folder's name. Without the path only ":
        // Invalid argument" is left, which is no cause the user can act on.
        QTest::newRow("a folder named after the error")
            << "/No space left on device/o.mp4: Invalid argument" << qint64(1)
            << u"/No space left on device/o.mp4"_s << "";
    }
    void actionable_causes() {
        QFETCH(QString, text);
        QFETCH(qint64, code);
        QFETCH(QString, output);
        QFETCH(QString, cause);
        QCOMPARE(detail::actionable_cause(text, code, output), cause);
    }

    // The same two failures are run for each kind of job, because the encoder's words must have no
    // say once there is a cause to act on.
    void actionable_causes_outrank_hints_and_hardware_data() {
        QTest::addColumn<QString>("encoder");
        QTest::newRow("nvenc") << "nvenc_hevc";
        QTest::newRow("videotoolbox") << "vtb_h264";
        QTest::newRow("cpu") << "cpu_h265";
        QTest::newRow("gif job") << "";
    }
    void actionable_causes_outrank_hints_and_hardware() {
        QFETCH(QString, encoder);
        const QString out = u"/v/o.mp4"_s;
        // Two reasons in one text: the first line is a hint of invalid data, the second a full
        // disk. The disk must win, for choosing another video would not help.
        const QString tail = u"[h264 @ 0x1] error while decoding MB 3 7\n"_s +
                             u"av_interleaved_write_frame(): No space left on device"_s;
        QCOMPARE(quarnel::engine::user_facing_encode_error(tail, 1, u"en"_s, words_of(encoder),
                                                           u"/v/i.mp4"_s, out),
                 detail::t(u"disk_full"_s, u"en"_s));
        QCOMPARE(quarnel::engine::user_facing_encode_error(u"/v/o.mp4: Permission denied"_s, 1,
                                                           u"ko"_s, words_of(encoder),
                                                           u"/v/i.mp4"_s, out),
                 detail::t(u"output_unwritable"_s, u"ko"_s));
        // FFmpeg's own invalid-data exit code still comes first.
        QCOMPARE(quarnel::engine::user_facing_encode_error(tail, 3199971767, u"en"_s,
                                                           words_of(encoder), u"/v/i.mp4"_s, out),
                 detail::t(u"invalid_data"_s, u"en"_s));
    }

    void new_texts_data() {
        // Only a phrase is asked for, so the wording may change as long as the useful part stays:
        // the command, the variable, the site or the thing at fault.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("must_hold");
        QTest::newRow("disk full, en") << "disk_full"
                                       << "en"
                                       << "disk space";
        QTest::newRow("disk full, ko") << "disk_full"
                                       << "ko" << u"디스크 공간"_s;
        QTest::newRow("folder, en") << "output_unwritable"
                                    << "en"
                                    << "output folder";
        QTest::newRow("folder, ko") << "output_unwritable"
                                    << "ko" << u"출력 폴더"_s;
        QTest::newRow("ffmpeg, en: how to install") << "ffmpeg_missing"
                                                    << "en"
                                                    << "sudo apt install ffmpeg";
        // The variable is spelled out and not taken from a constant, as the message has to show
        // the user the very name to set.
        QTest::newRow("ffmpeg, en: the override") << "ffmpeg_missing"
                                                  << "en"
                                                  << "QUARNEL_FFMPEG";
        QTest::newRow("ffmpeg, ko: the override") << "ffmpeg_missing"
                                                  << "ko"
                                                  << "QUARNEL_FFMPEG";
        QTest::newRow("ffmpeg, ko: the web site") << "ffmpeg_missing"
                                                  << "ko"
                                                  << "ffmpeg.org";
        QTest::newRow("folder input, en") << "input_is_folder"
                                          << "en"
                                          << "a folder, not a video file";
        QTest::newRow("folder input, ko") << "input_is_folder"
                                          << "ko" << u"폴더입니다"_s;
    }
    void new_texts() {
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, must_hold);
        const QString text = detail::t(key, lang);
        QVERIFY2(text.contains(must_hold), qPrintable(text));
        // An unknown key would also give a text, the generic one. This makes sure that the key has
        // an entry of its own in that language.
        QVERIFY2(text != detail::t(u"generic"_s, lang), qPrintable(text));
    }

    void the_keys_are_exposed() {
        const QStringList exposed{message_keys::INVALID_DATA,   message_keys::NO_VIDEO,
                                  message_keys::FILE_MISSING,   message_keys::FILE_EMPTY,
                                  message_keys::UNREADABLE,     message_keys::HW_NVENC,
                                  message_keys::HW_VTB,         message_keys::GENERIC,
                                  message_keys::DISK_FULL,      message_keys::OUTPUT_UNWRITABLE,
                                  message_keys::FFMPEG_MISSING, message_keys::INPUT_IS_FOLDER};
        // Size and order are compared, so two constants with swapped strings fail as well as a
        // missing one. It ties the names that other code uses to the plain strings in the rows
        // above.
        QCOMPARE(exposed, ALL_KEYS);
    }
};

QTEST_GUILESS_MAIN(TestFfmpegErrors)
#include "test_ffmpeg_errors.moc"
