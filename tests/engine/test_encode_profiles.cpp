/*
 * Pins down the quality tables of six encoders, cell by cell, along with the rules for looking
 * them up. Expected numbers are written out by hand in table_cells_data, and lookup_for turns a
 * table's name into a call that returns a common Cell, so one test body can serve six profile
 * types. The remaining tests cover what surrounds the tables: the keys they hold, how unlisted
 * goals and resolutions are normalised, and the one-line summary made from a profile. Changing a
 * number in the engine therefore means changing its row here, and often a summary row too.
 */
#include "engine/video/encode_profiles.h"

#include <QTest>

#include <functional>

using namespace quarnel::engine;
using namespace Qt::StringLiterals;

namespace {

// The order carries meaning: table_cells pairs the i-th resolution with the i-th number of a row.
// resolution_order holds the engine's own list to the same order.
const QStringList RESOLUTIONS = {u"360"_s, u"480"_s, u"720"_s, u"1080"_s, u"original"_s};

// One lookup, flattened to (number, preset, spatial AQ, temporal AQ) so that all six tables
// can share one data table. VideoToolbox records have no preset and no AQ flags.
struct Cell {
    // Whichever quality number the encoder takes: crf for the CPU encoders, q for VideoToolbox, cq
    // for NVENC.
    int number;
    QString preset;
    bool spatial_aq;
    bool temporal_aq;
};
using Lookup = std::function<Cell(const QString&, const QString&)>;

// Returns the lookup for a table's name, with its result converted to a Cell. The final return
// serves nvenc_hevc and also catches any name not matched before it, so a new table needs a branch
// of its own above that, or its rows would be compared with the NVENC HEVC numbers.
Lookup lookup_for(const QString& table) {
    if (table == QLatin1String("cpu_h264")) {
        return [](const QString& r, const QString& g) {
            const auto p = cpu_h264(r, g);
            return Cell{p.crf, p.preset, false, false};
        };
    }
    if (table == QLatin1String("cpu_h265")) {
        return [](const QString& r, const QString& g) {
            const auto p = cpu_h265(r, g);
            return Cell{p.crf, p.preset, false, false};
        };
    }
    if (table == QLatin1String("vtb_h264")) {
        return [](const QString& r, const QString& g) {
            // The empty preset and the false flags stand for fields this record lacks; the
            // VideoToolbox rows expect exactly these values.
            return Cell{vtb_h264(r, g).q, QString(), false, false};
        };
    }
    if (table == QLatin1String("vtb_hevc")) {
        return [](const QString& r, const QString& g) {
            return Cell{vtb_hevc(r, g).q, QString(), false, false};
        };
    }
    if (table == QLatin1String("nvenc_h264")) {
        return [](const QString& r, const QString& g) {
            const auto p = nvenc_h264(r, g);
            return Cell{p.cq, p.preset, p.spatial_aq, p.temporal_aq};
        };
    }
    return [](const QString& r, const QString& g) {
        const auto p = nvenc_hevc(r, g);
        return Cell{p.cq, p.preset, p.spatial_aq, p.temporal_aq};
    };
}

// Goals and resolutions present in a table's maps.
template <typename Profile> QStringList shape(const ProfileTable<Profile>& table) {
    // Each cell becomes one key, such as "optimal/720", so a two-level map can be compared as a
    // flat list.
    QStringList keys;
    for (auto goal = table.cbegin(); goal != table.cend(); ++goal) {
        for (auto res = goal->cbegin(); res != goal->cend(); ++res) {
            keys << goal.key() + u'/' + res.key();
        }
    }
    // Sorted so that the map's own order does not matter. The order is by text, not by size:
    // "optimal/1080" comes before "optimal/360", and "optimal/original" after the digits.
    keys.sort();
    return keys;
}

} // namespace

class TestEncodeProfiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolution_order() { QCOMPARE(detail::RES_ORDER, RESOLUTIONS); }

    // Two goals by five resolutions give ten keys. Whole lists are compared, so an extra goal or
    // resolution fails just as a missing one does. This looks at the maps directly because a
    // lookup replaces an unlisted name and would not show which keys exist.
    void every_table_has_both_goals_and_all_resolutions() {
        QStringList expected;
        for (const QString& goal : {u"optimal"_s, u"quality"_s}) {
            for (const QString& res : RESOLUTIONS) {
                expected << goal + u'/' + res;
            }
        }
        // Must be sorted as shape sorts, since the loops above produce the keys in resolution
        // order.
        expected.sort();
        QCOMPARE(shape(detail::CPU_H264), expected);
        QCOMPARE(shape(detail::CPU_H265), expected);
        QCOMPARE(shape(detail::VTB_H264), expected);
        QCOMPARE(shape(detail::VTB_HEVC), expected);
        QCOMPARE(shape(detail::NVENC_H264), expected);
        QCOMPARE(shape(detail::NVENC_HEVC), expected);
    }

    // Every cell of the six tables: the numbers for "360", "480", "720", "1080", "original".
    void table_cells_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("preset");
        // One flag stands for both spatial and temporal AQ, which are on or off together in these
        // rows. A profile that sets just one of them would need a second column.
        QTest::addColumn<bool>("aq");
        using L = QList<int>;
        // The numbers follow RESOLUTIONS, so 25 belongs to 360 and the third, 23, to 720. The
        // preset and the flag apply to the whole row. String literals are stored as QString, which
        // is what the columns were declared with.
        QTest::newRow("cpu_h264 optimal")
            << "cpu_h264"
            << "optimal" << L{25, 24, 23, 24, 23} << "medium" << false;
        QTest::newRow("cpu_h264 quality") << "cpu_h264"
                                          << "quality" << L{20, 20, 21, 22, 21} << "slow" << false;
        QTest::newRow("cpu_h265 optimal")
            << "cpu_h265"
            << "optimal" << L{30, 29, 28, 29, 28} << "medium" << false;
        QTest::newRow("cpu_h265 quality") << "cpu_h265"
                                          << "quality" << L{25, 25, 26, 27, 26} << "slow" << false;
        // The scale runs the other way from CRF and CQ: here the quality goal has the higher
        // numbers, 56 against 46 at 360, where cpu_h264 goes down from 25 to 20.
        QTest::newRow("vtb_h264 optimal") << "vtb_h264"
                                          << "optimal" << L{46, 47, 48, 50, 49} << "" << false;
        QTest::newRow("vtb_h264 quality") << "vtb_h264"
                                          << "quality" << L{56, 58, 60, 62, 61} << "" << false;
        QTest::newRow("vtb_hevc optimal") << "vtb_hevc"
                                          << "optimal" << L{44, 45, 46, 48, 47} << "" << false;
        QTest::newRow("vtb_hevc quality") << "vtb_hevc"
                                          << "quality" << L{54, 56, 58, 60, 59} << "" << false;
        QTest::newRow("nvenc_h264 optimal") << "nvenc_h264"
                                            << "optimal" << L{26, 25, 24, 25, 24} << "p5" << false;
        // The quality goal turns AQ on for both NVENC encoders; the optimal rows leave it off.
        QTest::newRow("nvenc_h264 quality") << "nvenc_h264"
                                            << "quality" << L{21, 21, 22, 23, 22} << "p6" << true;
        QTest::newRow("nvenc_hevc optimal") << "nvenc_hevc"
                                            << "optimal" << L{28, 27, 26, 27, 26} << "p4" << false;
        QTest::newRow("nvenc_hevc quality") << "nvenc_hevc"
                                            << "quality" << L{23, 23, 24, 25, 24} << "p6" << true;
    }
    void table_cells() {
        QFETCH(QString, table);
        QFETCH(QString, goal);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, preset);
        QFETCH(bool, aq);
        const Lookup lookup = lookup_for(table);
        // The loop runs over RESOLUTIONS, so each row has to give five numbers; a shorter list
        // would be read past its end.
        for (qsizetype i = 0; i < RESOLUTIONS.size(); ++i) {
            const Cell cell = lookup(RESOLUTIONS[i], goal);
            // The message names the resolution, which the row's label does not tell; the label
            // covers just the table and the goal.
            QVERIFY2(cell.number == numbers[i], qPrintable(RESOLUTIONS[i]));
            QCOMPARE(cell.preset, preset);
            QCOMPARE(cell.spatial_aq, aq);
            QCOMPARE(cell.temporal_aq, aq);
        }
    }

    // Ids are matched exactly. Anything that is not "optimal" or "quality" becomes "optimal", and
    // that includes the empty id and "Quality" with a capital.
    void norm_goal_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("optimal") << "optimal"
                                 << "optimal";
        QTest::newRow("quality") << "quality"
                                 << "quality";
        QTest::newRow("unlisted") << "fast"
                                  << "optimal";
        QTest::newRow("empty") << ""
                               << "optimal";
        QTest::newRow("capitals") << "Quality"
                                  << "optimal";
    }
    void norm_goal() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        // The qualification is needed: inside this class the plain name means the test slot, which
        // takes no arguments.
        QCOMPARE(detail::norm_goal(id), expected);
    }

    void norm_res_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        // A listed id comes back as it is, "original" included.
        for (const QString& res : RESOLUTIONS) {
            QTest::newRow(qPrintable(res)) << res << res;
        }
        // The other ids become 720 and not the nearest size: 2160 does not turn into 1080, and
        // "1080p" is not trimmed to "1080".
        QTest::newRow("2160") << "2160"
                              << "720";
        QTest::newRow("empty") << ""
                               << "720";
        QTest::newRow("capitals") << "Original"
                                  << "720";
        QTest::newRow("with p") << "1080p"
                                << "720";
    }
    void norm_res() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(detail::norm_res(id), expected);
    }

    void lookups_fall_back_to_720_optimal() {
        const auto r = u"2160"_s;
        const auto g = u"fast"_s;
        // Whole profiles are compared, not just their numbers, so a fallback that mixed one cell's
        // number with another's preset would fail.
        QCOMPARE(cpu_h264(r, g), cpu_h264(u"720"_s, u"optimal"_s));
        QCOMPARE(cpu_h265(r, g), cpu_h265(u"720"_s, u"optimal"_s));
        QCOMPARE(vtb_h264(r, g), vtb_h264(u"720"_s, u"optimal"_s));
        QCOMPARE(vtb_hevc(r, g), vtb_hevc(u"720"_s, u"optimal"_s));
        QCOMPARE(nvenc_h264(r, g), nvenc_h264(u"720"_s, u"optimal"_s));
        QCOMPARE(nvenc_hevc(r, g), nvenc_hevc(u"720"_s, u"optimal"_s));
        // Resolution first, goal second.
        QCOMPARE(cpu_h264(u"1080"_s, u"quality"_s).crf, 22);
        // Both parameters are strings, so the compiler accepts them swapped. Swapped, "quality" is
        // no resolution and becomes 720, "1080" is no goal and becomes optimal, and the cell for
        // 720 optimal holds 23. The right order gives 22, so the two results tell the orders
        // apart.
        QCOMPARE(cpu_h264(u"quality"_s, u"1080"_s).crf, 23);
    }

    // The numbers in the expected texts come from the same tables as table_cells_data: 360 with
    // quality on cpu_h264 is the first number of that row, 20.
    void profile_summary_data() {
        QTest::addColumn<QString>("res");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cpu_h264") << "360"
                                  << "quality"
                                  << "cpu_h264"
                                  << "libx264 CRF 20, preset slow";
        QTest::newRow("cpu_h265") << "720"
                                  << "quality"
                                  << "cpu_h265"
                                  << "libx265 CRF 26, preset slow";
        QTest::newRow("vtb_h264") << "480"
                                  << "optimal"
                                  << "vtb_h264"
                                  << "VideoToolbox H.264 -q:v 47";
        QTest::newRow("vtb_hevc") << "original"
                                  << "quality"
                                  << "vtb_hevc"
                                  << "VideoToolbox HEVC -q:v 59";
        // This row and the next both come to CQ 25, so they differ in the encoder's name, the
        // preset and the AQ ending. With AQ off, the text says nothing about it.
        QTest::newRow("nvenc_h264 optimal, no AQ") << "1080"
                                                   << "optimal"
                                                   << "nvenc_h264"
                                                   << "NVENC H.264 CQ 25, preset p5";
        QTest::newRow("nvenc_hevc quality, AQ on") << "1080"
                                                   << "quality"
                                                   << "nvenc_hevc"
                                                   << "NVENC HEVC CQ 25, preset p6 AQ on";
        // The fallback applies here too: 2160 and "fast" are read as 720 and optimal, which gives
        // 28 and medium.
        QTest::newRow("unlisted goal and resolution") << "2160"
                                                      << "fast"
                                                      << "cpu_h265"
                                                      << "libx265 CRF 28, preset medium";
        // An encoder id that is not listed comes back as the whole text, with no number and no
        // error, so a caller can show the result as it is. The match is exact, as the CPU_H264 row
        // shows, and an empty id gives an empty text.
        QTest::newRow("unlisted encoder returned unchanged") << "720"
                                                             << "quality"
                                                             << "av1"
                                                             << "av1";
        QTest::newRow("encoder ids are exact") << "720"
                                               << "quality"
                                               << "CPU_H264"
                                               << "CPU_H264";
        QTest::newRow("empty encoder") << "720"
                                       << "quality"
                                       << ""
                                       << "";
    }
    void profile_summary() {
        QFETCH(QString, res);
        QFETCH(QString, goal);
        QFETCH(QString, encoder);
        QFETCH(QString, expected);
        // Fully qualified because the slot has the same name and would hide the engine's function.
        QCOMPARE(quarnel::engine::profile_summary(res, goal, encoder), expected);
    }
};

QTEST_GUILESS_MAIN(TestEncodeProfiles)
#include "test_encode_profiles.moc"
