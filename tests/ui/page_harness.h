#pragma once

// Pages under test: a page in a holder widget with its own catalogue and fake dialogs, a
// folder of generated clips, and small fake ffmpeg/ffprobe programs for what real FFmpeg
// can't be made to do on demand.

#include "config/i18n.h"

#include "support/fake_tools.h"
#include "support/media.h"
#include "ui/fake_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

template <typename Page> struct PageHost {
    explicit PageHost(const QString& lang = QStringLiteral("ko"))
        : i18n(lang), page(new Page(&holder, i18n, dialogs)) {
        holder.resize(600, 800);
        page->resize(600, 800);
        holder.show();
    }

    template <typename W> W* find(const char* name) const {
        return page->template findChild<W*>(QLatin1String(name));
    }
    QString status(const char* name) const { return find<QLabel>(name)->text(); }

    QWidget holder;
    FakeDialogs dialogs;
    quarnel::config::I18n i18n;
    Page* page;
};

// Picks an entry of a combo box as a user does: only the user's signals fire.
inline void pick(QComboBox* combo, const QString& label) {
    const int index = combo->findText(label);
    QVERIFY2(index >= 0, qPrintable(label));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    Q_EMIT combo->textActivated(label);
}

// Drops the URLs onto a page as the file manager would.
inline void drop(QWidget* page, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(page->width() / 2, 40);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &dropped);
}

// Clicks a control of the page's options as a user does: scrolled into view first.
inline void click_in_view(QWidget* control) {
    for (QWidget* holder = control->parentWidget(); holder != nullptr;
         holder = holder->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(holder)) {
            scroll->ensureWidgetVisible(control);
            QCoreApplication::processEvents();
            break;
        }
    }
    // A box to tick takes a click on its box or its text, not anywhere in its row.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

inline QStringList log_lines(const QPlainTextEdit* log) {
    return log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A folder with a fake "ffprobe" (body after the shell line; $last is the file asked about)
// and an "ffmpeg" that runs the real one, or runs a body of its own when given.
inline QString fake_tool_folder(const QString& dir, const QString& ffprobe_body,
                                const QString& ffmpeg_body = QString()) {
    QDir().mkpath(dir);
    fake_tools::write_script(dir + QStringLiteral("/ffprobe"),
                             QStringLiteral("for last in \"$@\"; do :; done\n") + ffprobe_body);
    const QString ffmpeg_script =
        ffmpeg_body.isEmpty() ? QStringLiteral("exec '%1' \"$@\"\n").arg(media::system_ffmpeg())
                              : ffmpeg_body;
    return fake_tools::write_script(dir + QStringLiteral("/ffmpeg"), ffmpeg_script);
}

// An ffmpeg stand-in that writes a partial output, then reports progress and a diagnostic line
// every 0.1 s for half a minute. A GIF's palette pass gives its palette at once, so that the slow
// part is the pass that writes the GIF.
inline const QString SLOW_FFMPEG =
    QStringLiteral("case \"$*\" in *palettegen*) printf palette > \"$out\"; exit 0;; esac\n"
                   "echo partial > \"$out\"\n"
                   "i=0\n"
                   "while [ $i -lt 300 ]; do\n"
                   "  echo \"out_time_us=$((i*100000))\" >> \"$progress\"; echo \"frame $i\" >&2\n"
                   "  sleep 0.1; i=$((i+1))\n"
                   "done\n");
