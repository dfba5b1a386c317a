/*
 * Collects the program's version, the ffmpeg path and ffmpeg's own version line, and shows them in
 * a message. show() starts ffmpeg as a child process, and whichever comes first of its exit, an
 * error or the timeout leads to finish_probe, which hands over to show_with. A non-null probe_
 * marks a probe under way, and it is what keeps repeated calls and late signals from opening a
 * second box.
 */
#include "ui/window/about_box.h"

#include "engine/tools/tool_location.h"
#include "ui/widgets/slot_guard.h"
#include "ui/window/app_names.h"

#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace quarnel::ui {

namespace {

constexpr int PROBE_TIMEOUT_MS = 3000;
constexpr int PROBE_KILL_WAIT_MS = 1000;

} // namespace

namespace detail {

QString ffmpeg_version_line(const QByteArray& output) {
    QString first = QString::fromUtf8(output).section(QLatin1Char('\n'), 0, 0).trimmed();
    const qsizetype copyright = first.indexOf(QLatin1String(" Copyright"));
    if (copyright > 0) {
        first.truncate(copyright);
    }
    return first;
}

} // namespace detail

AboutBox::AboutBox(QWidget* window, const config::I18n& i18n, Dialogs& dialogs)
    : QObject(window), window_(window), i18n_(i18n), dialogs_(dialogs) {}

void AboutBox::show() {
    if (probe_ != nullptr) {
        return;
    }
    QString ffmpeg;
    try {
        ffmpeg = engine::ffmpeg_exe();
    } catch (...) {
        // Without an ffmpeg there is nothing to ask, so the box appears at once with the text for
        // a missing one.
        show_with(QString(), QString());
        return;
    }
    probe_ = new QProcess(this);
    probe_->setProgram(ffmpeg);
    probe_->setArguments({QStringLiteral("-hide_banner"), QStringLiteral("-version")});
    probe_->setProcessChannelMode(QProcess::MergedChannels);
    auto finish = [this, ffmpeg] { guard_slot("about box", [&] { finish_probe(ffmpeg); }); };
    connect(probe_, &QProcess::finished, this, finish);
    connect(probe_, &QProcess::errorOccurred, this, finish);
    // With the probe as context, the timer lapses if the probe is deleted first.
    QTimer::singleShot(PROBE_TIMEOUT_MS, probe_, finish);
    probe_->start();
}

void AboutBox::finish_probe(const QString& ffmpeg_path) {
    if (probe_ == nullptr) {
        return; // an error and the exit both report; the first one shows the box
    }
    // Cleared before the rest, because kill and waitForFinished can emit signals that lead back
    // here; those calls then return at the check above.
    QProcess* probe = std::exchange(probe_, nullptr);
    const QString version = detail::ffmpeg_version_line(probe->readAll());
    probe->kill();
    probe->waitForFinished(PROBE_KILL_WAIT_MS);
    // This may run inside a signal of the probe itself, so it must not be deleted on the spot.
    probe->deleteLater();
    show_with(ffmpeg_path, version);
}

void AboutBox::show_with(const QString& ffmpeg_path, const QString& ffmpeg_version) {
    const config::I18n& tr = i18n_;
    QStringList lines{QLatin1String(APP_DISPLAY_NAME),
                      tr.text(QStringLiteral("about_version"),
                              {{QStringLiteral("version"), QLatin1String(APP_VERSION)}}),
                      QString()};
    if (ffmpeg_path.isEmpty()) {
        lines << tr.t(QStringLiteral("about_ffmpeg_missing"));
    } else {
        lines << tr.text(QStringLiteral("about_ffmpeg"), {{QStringLiteral("path"), ffmpeg_path}});
        // Empty when ffmpeg failed to start or gave no output in time; the path is still shown.
        if (!ffmpeg_version.isEmpty()) {
            lines << ffmpeg_version;
        }
    }
    lines << QString()
          << tr.text(QStringLiteral("about_licenses"),
                     {{QStringLiteral("qt"), QString::fromLatin1(qVersion())}})
          << tr.t(QStringLiteral("copyright"));
    dialogs_.message(window_, tr.t(QStringLiteral("about_title")), lines.join(QLatin1Char('\n')),
                     MessageIcon::Info);
}

} // namespace quarnel::ui
