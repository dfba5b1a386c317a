/*
 * Pins the encoder quality tables, the ids of the choices and the summary text built from them.
 * quality_cell is checked against numbers written out here, then for its fallback when a goal has
 * no row of its own. The id tests go from text to choice and back, and the summary rows show table
 * numbers in their final wording. A deliberate change to a table therefore needs the same change
 * in the cell rows, and in any summary row that shows it.
 */
#include "engine/options/encoder.h"
#include "engine/options/goal.h"
#include "engine/options/resolution.h"
#include "engine/video/encoder_command.h"

#include <QTest>

using namespace quarnel::engine;
using namespace Qt::StringLiterals;

namespace {

// The order is fixed by the number lists in table_cells_data, which are matched to it by index.
// Adding, removing or moving an entry means editing every list in the same way.
constexpr Resolution RESOLUTIONS[] = {Resolution::P360, Resolution::P480, Resolution::P720,
                                      Resolution::P1080, Resolution::Original};

} // namespace

// These stand at global scope with full names, as the macro requires, and come before the class
// because its data columns store these types.
Q_DECLARE_METATYPE(quarnel::engine::Encoder)
Q_DECLARE_METATYPE(quarnel::engine::Goal)
Q_DECLARE_METATYPE(quarnel::engine::Resolution)

class TestQualityTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every cell of the six tables: the numbers for 360, 480, 720, 1080 and the original.
    void table_cells_data() {
        QTest::addColumn<Encoder>("encoder");
        QTest::addColumn<Goal>("goal");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("aq");
        using L = QList<int>;
        using E = Encoder;
        const Goal optimal = Goal::Optimal;
        const Goal quality = Goal::Quality;
        // One row covers five cells: here the third number, 23, belongs to 720. Preset and AQ are
        // the same for all five resolutions of a row.
        QTest::newRow("cpu_h264 optimal")
            << E::CpuH264 << optimal << L{25, 24, 23, 24, 23} << "medium" << false;
        QTest::newRow("cpu_h264 quality")
            << E::CpuH264 << quality << L{20, 20, 21, 22, 21} << "slow" << false;
        QTest::newRow("cpu_h265 optimal")
            << E::CpuH265 << optimal << L{30, 29, 28, 29, 28} << "medium" << false;
        QTest::newRow("cpu_h265 quality")
            << E::CpuH265 << quality << L{25, 25, 26, 27, 26} << "slow" << false;
        // The VideoToolbox rows have an empty preset. Their scale also runs the other way: a
        // higher -q:v means better quality, so the quality goal has the larger numbers, while for
        // CRF and CQ it has the smaller ones.
        QTest::newRow("vtb_h264 optimal")
            << E::VtbH264 << optimal << L{46, 47, 48, 50, 49} << "" << false;
        QTest::newRow("vtb_h264 quality")
            << E::VtbH264 << quality << L{56, 58, 60, 62, 61} << "" << false;
        QTest::newRow("vtb_hevc optimal")
            << E::VtbHevc << optimal << L{44, 45, 46, 48, 47} << "" << false;
        QTest::newRow("vtb_hevc quality")
            << E::VtbHevc << quality << L{54, 56, 58, 60, 59} << "" << false;
        QTest::newRow("nvenc_h264 optimal")
            << E::NvencH264 << optimal << L{26, 25, 24, 25, 24} << "p5" << false;
        // AQ is on only in the two NVENC quality rows.
        QTest::newRow("nvenc_h264 quality")
            << E::NvencH264 << quality << L{21, 21, 22, 23, 22} << "p6" << true;
        QTest::newRow("nvenc_hevc optimal")
            << E::NvencHevc << optimal << L{28, 27, 26, 27, 26} << "p4" << false;
        QTest::newRow("nvenc_hevc quality")
            << E::NvencHevc << quality << L{23, 23, 24, 25, 24} << "p6" << true;
    }
    void table_cells() {
        QFETCH(Encoder, encoder);
        QFETCH(Goal, goal);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, preset);
        QFETCH(bool, aq);
        // The index serves both the row's numbers and RESOLUTIONS, so a list must not be longer
        // than that array.
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const QualityCell cell = quality_cell(encoder, RESOLUTIONS[i], goal);
            // On failure the message gives the resolution's id, since the row name tells only the
            // encoder and the goal.
            QVERIFY2(cell.number == numbers[i], qPrintable(id_of(RESOLUTIONS[i])));
            QCOMPARE(QString(cell.preset), preset);
            QCOMPARE(cell.adaptive, aq);
        }
    }

    // A goal the video tables have no row for takes "optimal"'s.
    void a_goal_without_a_row_takes_optimals() {
        for (const EncoderTraits& traits : ENCODERS) {
            for (const Resolution resolution : RESOLUTIONS) {
                // Whole cells are compared, so the number, preset and AQ must all come from the
                // same fallback row.
                QCOMPARE(quality_cell(traits.encoder, resolution, Goal::Smallest),
                         quality_cell(traits.encoder, resolution, Goal::Optimal));
            }
        }
    }

    // The ids are read exactly as the catalogue writes them; anything else is no choice, and
    // the reader's fallback decides.
    void ids_read_back_exactly_data() {
        // The two flags say which kind of choice accepts the id. With both false, neither does, as
        // for "Quality", where the capital alone rules it out.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("goal");
        QTest::addColumn<bool>("resolution");
        QTest::newRow("optimal") << "optimal" << true << false;
        QTest::newRow("smallest") << "smallest" << true << false;
        QTest::newRow("720") << "720" << false << true;
        QTest::newRow("original") << "original" << false << true;
        QTest::newRow("capitals") << "Quality" << false << false;
        QTest::newRow("with p") << "1080p" << false << false;
        QTest::newRow("unlisted") << "2160" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("fit is no goal") << "fit" << false << false;
    }
    void ids_read_back_exactly() {
        QFETCH(QString, id);
        QFETCH(bool, goal);
        QFETCH(bool, resolution);
        QCOMPARE(choice_for<Goal>(id).has_value(), goal);
        QCOMPARE(choice_for<Resolution>(id).has_value(), resolution);
        // Only an accepted id can be dereferenced; turning the choice back into text must give the
        // same spelling.
        if (goal) {
            QCOMPARE(id_of(*choice_for<Goal>(id)), id);
        }
        if (resolution) {
            QCOMPARE(id_of(*choice_for<Resolution>(id)), id);
        }
        // An id that names no resolution yields the fallback, so "2160" gives P720, while
        // "original" gives its own value.
        QCOMPARE(choice_or(id, Resolution::P720),
                 resolution ? *choice_for<Resolution>(id) : Resolution::P720);
    }

    // Reading each id back must lead to its own encoder. A shared id would also shrink the list
    // when duplicates are removed, and the final count would no longer match.
    void every_encoder_has_its_id_once() {
        QStringList ids;
        for (const EncoderTraits& traits : ENCODERS) {
            QCOMPARE(choice_for<Encoder>(QString(traits.id)), traits.encoder);
            ids << QString(traits.id);
        }
        ids.removeDuplicates();
        QCOMPARE(ids.size(), qsizetype(ENCODERS.size()));
    }

    // The numbers agree with the table rows above: 360 is the first column, so cpu_h264 with the
    // quality goal shows CRF 20. The preset is left out where the table has none, and "AQ on"
    // appears only where the cell turns it on.
    void summary_data() {
        QTest::addColumn<Resolution>("res");
        QTest::addColumn<Goal>("goal");
        QTest::addColumn<Encoder>("encoder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cpu_h264") << Resolution::P360 << Goal::Quality << Encoder::CpuH264
                                  << "libx264 CRF 20, preset slow";
        QTest::newRow("cpu_h265") << Resolution::P720 << Goal::Quality << Encoder::CpuH265
                                  << "libx265 CRF 26, preset slow";
        QTest::newRow("vtb_h264") << Resolution::P480 << Goal::Optimal << Encoder::VtbH264
                                  << "VideoToolbox H.264 -q:v 47";
        QTest::newRow("vtb_hevc") << Resolution::Original << Goal::Quality << Encoder::VtbHevc
                                  << "VideoToolbox HEVC -q:v 59";
        QTest::newRow("nvenc_h264 optimal, no AQ")
            << Resolution::P1080 << Goal::Optimal << Encoder::NvencH264
            << "NVENC H.264 CQ 25, preset p5";
        QTest::newRow("nvenc_hevc quality, AQ on")
            << Resolution::P1080 << Goal::Quality << Encoder::NvencHevc
            << "NVENC HEVC CQ 25, preset p6 AQ on";
    }
    void summary() {
        QFETCH(Resolution, res);
        QFETCH(Goal, goal);
        QFETCH(Encoder, encoder);
        QFETCH(QString, expected);
        QCOMPARE(encoder_summary(encoder, res, goal), expected);
    }
};

// Supplies main with a QCoreApplication, which is enough as nothing here needs a window. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestQualityTables)
#include "test_quality_tables.moc"
