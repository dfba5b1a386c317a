// docs/ENCODING.md tells users what each choice means. Its tables must say what the engine
// does: every cell is compared with the engine's own tables and command lines.

#include "engine/gif/gif_command.h"
#include "engine/media/frame_size.h"
#include "engine/media/output_naming.h"
#include "engine/tools/tool_location.h"
#include "engine/video/encoder_command.h"
#include "engine/video/video_command.h"

#include "support/env_guard.h"
#include "support/option_ids.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>
#include <utility>

using namespace quarnel::engine;

namespace {

// The order matters: it is compared with the first column of the page's tables, and with the
// header where the goals are columns.
const QStringList GOALS = {"optimal", "quality"};

// One markdown table: its header cells and its rows, backquotes taken out.
struct Table {
    QStringList header;
    QList<QStringList> rows;

    // value(0) gives an empty key for a row without cells, so such a row shows up in the
    // comparison and does not crash it.
    QStringList first_column() const {
        QStringList keys;
        for (const QStringList& row : rows) {
            keys << row.value(0);
        }
        return keys;
    }
    // The cell in the row whose first cell is row_key, under the given header; a marker that
    // matches no value when there is none.
    QString cell(const QString& row_key, const QString& column) const {
        // The column is found by its header text, so the lookup does not depend on column order.
        // The test for at covers both an unknown header, where it is -1, and a row shorter than
        // the header. If two rows share a key, the first one long enough is used.
        const qsizetype at = header.indexOf(column);
        for (const QStringList& row : rows) {
            if (row.value(0) == row_key && at >= 0 && at < row.size()) {
                return row.at(at);
            }
        }
        // An empty string would not do here, because some expected values can be empty themselves
        // and would then match a cell that does not exist.
        return QStringLiteral("<no cell %1 / %2>").arg(row_key, column);
    }
};

// Splits one table line at its bars. "| `optimal` | 25 |" gives an empty piece, " `optimal` ", "
// 25 " and another empty piece; dropping the first and last leaves "optimal" and "25". The line
// has to begin and end with a bar, since whatever stands at the two ends is thrown away.
QStringList cells_of(const QString& line) {
    QStringList cells = line.trimmed().split(u'|');
    cells.removeFirst();
    cells.removeLast();
    for (QString& cell : cells) {
        cell = cell.trimmed().remove(u'`');
    }
    return cells;
}

// Every table of the text under the heading just above it (the heading's text, without its
// number signs and backquotes). A heading with two tables keeps the first and is reported.
QMap<QString, Table> tables_of(const QString& markdown, QStringList* problems) {
    // Matches the line between header and rows, which holds nothing but bars, dashes, colons and
    // spaces, such as "|---|:-:|".
    static const QRegularExpression separator(QStringLiteral("^\\|[\\s\\-:|]+\\|$"));
    QMap<QString, Table> tables;
    QString heading;
    bool in_table = false;
    // Reads line by line with two pieces of state: the last heading seen and whether the previous
    // line belonged to a table. The first line with a bar after any other line is taken as a
    // header, and the lines that follow as rows, leaving out the separator.
    for (const QString& raw : markdown.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'#')) {
            heading = QString(line).remove(u'#').remove(u'`').trimmed();
        }
        // Any line that does not start with a bar ends the table. A heading reaches this test too,
        // so a table cannot run on past it.
        if (!line.startsWith(u'|')) {
            in_table = false;
            continue;
        }
        if (!in_table) {
            in_table = true;
            if (tables.contains(heading)) {
                *problems << "two tables under " + heading;
            }
            tables[heading].header = cells_of(line);
        } else if (!separator.match(line).hasMatch()) {
            tables[heading].rows << cells_of(line);
        }
    }
    return tables;
}

QString on_off(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The encoder's table cell for one goal: a resolution column holds the CRF, CQ or -q:v number.
QString profile_cell(const QString& encoder, const QString& goal, const QString& column) {
    // The column's name decides what is returned. "1080" is a resolution id and gives that cell's
    // number; "Preset" is not, so the cell is read at 720 instead. That is enough for the preset
    // and AQ columns, which table_cells in test_encode_profiles.cpp expects to be the same for all
    // resolutions of a goal.
    const std::optional<Resolution> resolution = choice_for<Resolution>(column);
    const QualityCell cell =
        quality_cell(choice_or(encoder, Encoder::CpuH264), resolution.value_or(Resolution::P720),
                     choice_or(goal, Goal::Optimal));
    if (resolution) {
        return QString::number(cell.number);
    }
    if (column == "Preset") {
        return QString(cell.preset);
    }
    // Both AQ columns are answered from one flag, so the page has to say the same in the two.
    return column == "Spatial AQ" || column == "Temporal AQ" ? on_off(cell.adaptive) : QString();
}

// The resolutions' ids, in the order the page offers them.
QStringList resolution_ids() {
    QStringList ids;
    for (const auto& row : ChoiceIds<Resolution>::rows) {
        ids << QString(row.id);
    }
    return ids;
}

// The value that follows a token in a list; empty when the token is not there.
QString after(const QStringList& tokens, const QString& token) {
    // indexOf gives -1 for a missing token, and -1 + 1 would pick the first token of the list,
    // hence the test. A token at the very end has no value after it and gives an empty string.
    const qsizetype at = tokens.indexOf(token);
    return at >= 0 ? tokens.value(at + 1) : QString();
}

QStringList tokens_of(const EncodeOptions& opts) {
    return encoder_tokens(opts.encoder, opts.resolution, opts.goal);
}

// Options for one encoder and goal with the rest left at the defaults, the resolution included. An
// unknown encoder id leaves the default encoder in place.
EncodeOptions video(const QString& encoder, const QString& goal) {
    EncodeOptions opts;
    opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
    quarnel::test_ids::take_goal(opts, QString(goal));
    return opts;
}

} // namespace

// initTestCase reads the page once into tables_. Each test then takes its table by a piece of the
// heading, checks the row keys, and compares the cells with text built from the engine's values.
// Rewording a heading, a column or a row label on the page therefore means changing it here too.
class TestEncodingDoc : public QObject {
    Q_OBJECT

    QMap<QString, Table> tables_;
    QTemporaryDir dir_;
    std::optional<EnvGuard> ffmpeg_;

    // The one table under the heading that holds the text.
    std::optional<Table> table(const QString& heading_part) const {
        // Nothing is returned both when no heading matches and when two do. A new heading that
        // happens to contain the same text thus fails the test, where taking the first match might
        // compare the wrong table.
        std::optional<Table> found;
        for (auto it = tables_.begin(); it != tables_.end(); ++it) {
            if (it.key().contains(heading_part)) {
                if (found) {
                    return std::nullopt;
                }
                found = it.value();
            }
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        const QString doc_path = QFINDTESTDATA("../../docs/ENCODING.md");
        QVERIFY2(!doc_path.isEmpty(), "docs/ENCODING.md is missing");
        QFile doc(doc_path);
        QVERIFY(doc.open(QIODevice::ReadOnly));
        QStringList problems;
        tables_ = tables_of(QString::fromUtf8(doc.readAll()), &problems);
        // Parsing problems stop the whole run here, since the later tests count on one table for
        // each heading.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // Command lines need an ffmpeg to name; this one is never run.
        QVERIFY(dir_.isValid());
        QFile stand_in(dir_.filePath("ffmpeg"));
        QVERIFY(stand_in.open(QIODevice::WriteOnly));
        stand_in.close();
        // The environment takes bytes, so the path is encoded the way the system encodes file
        // names.
        ffmpeg_.emplace(FFMPEG_OVERRIDE_VAR, QFile::encodeName(stand_in.fileName()));
    }
    void cleanupTestCase() { ffmpeg_.reset(); }

    void quality_tables_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QStringList>("extra_columns");
        QTest::newRow("libx264") << "cpu_h264" << QStringList{"Preset"};
        QTest::newRow("libx265") << "cpu_h265" << QStringList{"Preset"};
        QTest::newRow("VideoToolbox H.264") << "vtb_h264" << QStringList{};
        QTest::newRow("VideoToolbox HEVC") << "vtb_hevc" << QStringList{};
        QTest::newRow("NVENC H.264")
            << "nvenc_h264" << QStringList{"Preset", "Spatial AQ", "Temporal AQ"};
        QTest::newRow("NVENC HEVC")
            << "nvenc_hevc" << QStringList{"Preset", "Spatial AQ", "Temporal AQ"};
    }
    void quality_tables() {
        QFETCH(QString, encoder);
        QFETCH(QStringList, extra_columns);
        // The parentheses are part of the search, so the encoder's id has to stand in them in the
        // heading. Backquotes around the id do no harm, as tables_of has removed them.
        const std::optional<Table> doc = table("(" + encoder + ")");
        QVERIFY2(doc, qPrintable("one table under a heading naming " + encoder));
        // The whole header is compared, so the page can neither leave out a resolution nor carry a
        // column that the loop below would not check.
        QCOMPARE(doc->header, QStringList{"Goal"} + resolution_ids() + extra_columns);
        QCOMPARE(doc->first_column(), GOALS);
        for (const QString& goal : GOALS) {
            for (const QString& column : resolution_ids() + extra_columns) {
                // Compared as text, so a number has to be written just as the code prints it. The
                // message gives encoder, goal and column, because one row of test data covers a
                // whole table.
                QVERIFY2(doc->cell(goal, column) == profile_cell(encoder, goal, column),
                         qPrintable(QString("%1, %2, %3: the doc says %4, the code %5")
                                        .arg(encoder, goal, column, doc->cell(goal, column),
                                             profile_cell(encoder, goal, column))));
            }
        }
    }

    void resolutions() {
        const std::optional<Table> doc = table("Resolution");
        QVERIFY(doc);
        QCOMPARE(doc->header, (QStringList{"Resolution", "Width (px)"}));
        QCOMPARE(doc->first_column(), resolution_ids());
        for (const QString& res : resolution_ids()) {
            // The optional can be dereferenced because the ids come from the engine's own list. A
            // resolution without a target width is one that keeps the input's size, and the page
            // says so in words.
            const std::optional<int> width = target_width(*choice_for<Resolution>(res));
            QCOMPARE(doc->cell(res, "Width (px)"),
                     width ? QString::number(*width) : QString("same as the input"));
        }
    }

    void scaler() {
        const std::optional<Table> doc = table("Scaler");
        QVERIFY(doc);
        QCOMPARE(doc->first_column(), GOALS);
        static const QRegularExpression flags(QStringLiteral(":flags=(\\w+)"));
        for (const QString& goal : GOALS) {
            // A resolution that sets a width is used, so that there is a scaling filter to read. A
            // filter containing ":flags=lanczos" gives "lanczos"; with no filter at all the
            // captured text is empty.
            const QString filter =
                detail::video_filter(Resolution::P720, choice_or(goal, Goal::Optimal))
                    .value_or(QString());
            QCOMPARE(doc->cell(goal, "Scaler"), flags.match(filter).captured(1));
        }
    }

    void other_settings_of_each_goal() {
        const std::optional<Table> doc = table("Other settings of each goal");
        QVERIFY(doc);
        QCOMPARE(doc->header, QStringList{"Setting"} + GOALS);
        const QString ref = "libx264 reference frames (ref)";
        const QString lookahead = "NVENC look-ahead frames (-rc-lookahead)";
        const QString bframes = "NVENC B-frames (-bf)";
        const QString strength = "NVENC AQ strength (-aq-strength)";
        QCOMPARE(doc->first_column(), (QStringList{ref, lookahead, bframes, strength}));
        for (const QString& goal : GOALS) {
            const QString x264 = after(tokens_of(video("cpu_h264", goal)), "-x264-params");
            // section takes everything after "ref=", so "ref=4" gives "4". If another parameter
            // were added behind it, that would be included and the comparison would fail.
            QCOMPARE(doc->cell(ref, goal), x264.section("ref=", 1));
            // Both NVENC encoders are held to the same cell, so the page's single row is right
            // only while they share these settings.
            for (const QString& encoder :
                 {QStringLiteral("nvenc_h264"), QStringLiteral("nvenc_hevc")}) {
                const QStringList tokens = tokens_of(video(encoder, goal));
                QCOMPARE(doc->cell(lookahead, goal), after(tokens, "-rc-lookahead"));
                QCOMPARE(doc->cell(bframes, goal), after(tokens, "-bf"));
                const QString aq = after(tokens, "-aq-strength");
                // A missing -aq-strength means that the encoder's own value applies, which the
                // page writes as "default".
                QCOMPARE(doc->cell(strength, goal), aq.isEmpty() ? QString("default") : aq);
            }
        }
    }

    void audio() {
        const std::optional<Table> doc = table("Audio");
        QVERIFY(doc);
        QCOMPARE(doc->header, (QStringList{"Bitrate", "Good for"}));
        // Without this, an empty table would pass, as the loop below would have nothing to check.
        QVERIFY(!doc->rows.isEmpty());
        for (const QString& bitrate : doc->first_column()) {
            QVERIFY2(bitrate.endsWith(" kbps"), qPrintable(bitrate));
            EncodeOptions opts;
            // The bitrates are taken from the page, not from a list in the code: "128 kbps" gives
            // 128, which must come back as "128k" right after -b:a.
            opts.audio_kbps = bitrate.section(u' ', 0, 0).toInt();
            const QStringList args = build_ffmpeg_args("in.mp4", "out.mp4", opts, "p.txt");
            const qsizetype at = args.indexOf("-c:a");
            QCOMPARE(args.mid(at, 4),
                     (QStringList{"-c:a", "aac", "-b:a", QString::number(opts.audio_kbps) + "k"}));
        }
    }

    void gif_goals() {
        const std::optional<Table> doc = table("GIF goals");
        QVERIFY(doc);
        QCOMPARE(doc->header, (QStringList{"Goal", "Scaling flags", "Palette statistics", "Dither",
                                           "Bayer scale", "Most colours", "Optimiser"}));
        // GIF has a third goal, smallest, so the shared GOALS list does not fit here.
        const QStringList gif_goals{"optimal", "quality", "smallest"};
        QCOMPARE(doc->first_column(), gif_goals);
        for (const QString& goal : gif_goals) {
            const detail::GifGoalSettings settings =
                detail::gif_goal_settings(choice_or(goal, Goal::Optimal));
            QCOMPARE(doc->cell(goal, "Scaling flags"), settings.scale_flags);
            QCOMPARE(doc->cell(goal, "Palette statistics"), settings.stats_mode);
            QCOMPARE(doc->cell(goal, "Dither"), settings.dither);
            // A dash marks a setting that does not apply: the Bayer scale without Bayer dithering,
            // a colour limit of 0, or an empty list of optimiser options.
            QCOMPARE(doc->cell(goal, "Bayer scale"),
                     settings.dither == "bayer" ? QString::number(settings.bayer_scale) : "–");
            QCOMPARE(doc->cell(goal, "Most colours"),
                     settings.max_colors > 0 ? QString::number(settings.max_colors) : "–");
            QCOMPARE(doc->cell(goal, "Optimiser"),
                     settings.optimiser_options.isEmpty()
                         ? "–"
                         : "gifsicle " + settings.optimiser_options.join(' '));
            GifOptions opts;
            quarnel::test_ids::take_goal(opts, QString(goal));
            // The settings above are what the engine stores; this checks that the dither named on
            // the page also reaches the filter that is run. Only the start is compared, as more
            // options may follow the dither.
            const QString map = detail::gif_map_filter(opts);
            QVERIFY2(map.startsWith("paletteuse=dither=" + doc->cell(goal, "Dither")),
                     qPrintable(map));
        }
    }

    void gif_width() {
        const std::optional<Table> doc = table("GIF width");
        QVERIFY(doc);
        QCOMPARE(doc->header, (QStringList{"Width", "Pixels"}));
        QStringList ids;
        for (const auto& row : ChoiceIds<GifWidth>::rows) {
            ids << QString(row.id);
        }
        // Ids are compared in the engine's order, so a width added there has to be put in the same
        // place on the page.
        QCOMPARE(doc->first_column(), ids);
        for (const auto& row : ChoiceIds<GifWidth>::rows) {
            QCOMPARE(doc->cell(QString(row.id), "Pixels"), QString::number(width_px(row.value)));
        }
    }

    void gif_frame_rate() {
        const std::optional<Table> doc = table("Frame rate and colours");
        QVERIFY(doc);
        // The header is not compared in this test, but the lookups below need a column called
        // "Value"; without one, cell returns its marker and they fail.
        QCOMPARE(doc->first_column(), (QStringList{"Lowest frame rate", "Highest frame rate"}));
        QCOMPARE(doc->cell("Lowest frame rate", "Value"), QString::number(GIF_FPS_MIN));
        QCOMPARE(doc->cell("Highest frame rate", "Value"), QString::number(GIF_FPS_MAX));
    }
};

QTEST_GUILESS_MAIN(TestEncodingDoc)
#include "test_encoding_doc.moc"
