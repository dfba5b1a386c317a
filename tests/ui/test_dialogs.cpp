#include "ui/desktop/dialogs.h"

#include "engine/media/output_naming.h"
#include "support/fake_tools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace quarnel;
using ui::FileFilter;

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void file_dialog_filters_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QList<FileFilter>>("filters");
        QTest::addColumn<QString>("expected");
        const QList<FileFilter> pages{{u"Video"_s, u"*.mp4 *.mov"_s}, {u"All files"_s, u"*.*"_s}};
        // Linux names are case-sensitive: Trip.MOV must match too, and "*.*" would hide
        // names without a dot.
        QTest::newRow("Linux") << Os::Linux << pages
                               << u"Video (*.mp4 *.MP4 *.mov *.MOV);;All files (*)"_s;
        QTest::newRow("Windows") << Os::Windows << pages << u"Video (*.mp4 *.mov);;All files (*)"_s;
        QTest::newRow("macOS") << Os::MacOS << pages << u"Video (*.mp4 *.mov);;All files (*)"_s;
        QTest::newRow("already upper")
            << Os::Linux << QList<FileFilter>{{u"X"_s, u"*.MP4 *"_s}} << u"X (*.MP4 *)"_s;
    }
    void file_dialog_filters() {
        QFETCH(Os, os);
        QFETCH(QList<FileFilter>, filters);
        QFETCH(QString, expected);
        QCOMPARE(ui::detail::file_dialog_filter(filters, os), expected);
    }

    void the_video_filter_lists_every_pattern_in_both_cases() {
        const QString filter = ui::detail::file_dialog_filter(
            {{u"Video"_s, engine::VIDEO_FILE_DIALOG_GLOB}}, Os::Linux);
        for (const QString& pattern : engine::VIDEO_FILE_DIALOG_GLOB.split(u' ')) {
            QVERIFY2(filter.contains(pattern + u' ') || filter.contains(pattern + u')'),
                     qPrintable(pattern));
            QVERIFY2(filter.contains(pattern.toUpper()), qPrintable(pattern));
        }
    }

    // A result box over a minimised window waits until the window is back, instead of popping
    // up alone in the middle of the screen.
    void a_box_waits_for_a_minimised_window() {
        ui::QtDialogs dialogs;
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        QVERIFY(window.isMinimized());
        const auto shown_box = [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(top);
                    box != nullptr && box->isVisible()) {
                    return box;
                }
            }
            return static_cast<QMessageBox*>(nullptr);
        };
        // The box blocks as a box does: the user's part plays out meanwhile.
        bool shown_while_minimised = false;
        QTimer::singleShot(300, &window, [&] {
            shown_while_minimised = shown_box() != nullptr;
            window.setWindowState(Qt::WindowNoState);
        });
        QTimer reader;
        connect(&reader, &QTimer::timeout, &window, [&] {
            if (QMessageBox* box = shown_box()) {
                box->button(QMessageBox::Ok)->click();
            }
        });
        reader.start(50);
        QElapsedTimer clock;
        clock.start();
        dialogs.message(&window, u"Done"_s, u"Saved"_s, ui::MessageIcon::Check);
        QVERIFY(!shown_while_minimised);
        QVERIFY(clock.elapsed() >= 300);
        QVERIFY(!window.isMinimized());
    }

    // A helper (dbus-send, open) is this program's child: reaped when it exits by itself, and
    // ended and reaped with the dialogs when it is still running then, so none outlives the
    // program. A stand-in writes its process id and exits or lingers.
    void helpers_never_outlive_the_dialogs_data() {
        QTest::addColumn<bool>("lingers");
        QTest::newRow("exits by itself") << false;
        QTest::newRow("still running at the end") << true;
    }
    void helpers_never_outlive_the_dialogs() {
        if (!QFileInfo::exists(u"/proc/self"_s)) {
            QSKIP("Processes are looked up in /proc.");
        }
        QFETCH(bool, lingers);
        QTemporaryDir dir;
        const QString pid_file = dir.filePath(u"pid"_s);
        const QString helper = fake_tools::write_script(
            dir.filePath(u"helper"_s),
            lingers ? u"echo $$ > \"$1\"\nexec sleep 60 </dev/null >/dev/null 2>&1\n"_s
                    : u"echo $$ > \"$1\"\n"_s);
        auto dialogs = std::make_unique<ui::QtDialogs>();
        QVERIFY(dialogs->start_detached(helper, {pid_file}));
        QTRY_VERIFY(!read_pid(pid_file).isEmpty());
        const QString entry = u"/proc/"_s + read_pid(pid_file);
        if (lingers) {
            QVERIFY(QFileInfo::exists(entry));
            dialogs.reset();
            QVERIFY(!QFileInfo::exists(entry));
        } else {
            // Gone, not a zombie: /proc keeps an entry until the parent reaps the child.
            QTRY_VERIFY(!QFileInfo::exists(entry));
        }
    }

    void a_missing_helper_is_reported() {
        ui::QtDialogs dialogs;
        QTemporaryDir dir;
        QVERIFY(!dialogs.start_detached(dir.filePath(u"no-such-program"_s), {}));
    }

private:
    static QString read_pid(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QString text = QString::fromLatin1(file.readAll());
        return text.endsWith(u'\n') ? text.trimmed() : QString();
    }
};

QTEST_MAIN(TestDialogs)

#include "test_dialogs.moc"
