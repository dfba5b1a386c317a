#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <optional>

// The footer while a page's run goes on: Stop stands in for Export from the run's start to its
// end, the news of the running file waits here until the page's pump shows it (its log texts in
// one append, the bar once, at its latest value), and a short notice holds the status line a
// few seconds before the run's own status takes it again.

namespace quarnel::ui {

class JobFooter;

class RunFooter : public QObject {
    Q_OBJECT

public:
    RunFooter(QObject* parent, JobFooter* footer);

    // The run begins: the bar at 0, the log emptied unless `keep_log`, the status line as given,
    // and Stop in Export's place.
    void begin(const QString& status, bool keep_log);
    // The run has ended: Export comes back.
    void end();
    bool running() const { return running_; }

    // News to show at the next flush.
    void add_logs(const QStringList& texts);
    // The running file's percentage; nothing while its job knows no length.
    void set_percent(std::optional<double> percent);
    // Shows the news gathered since the last flush.
    void flush();

    // Shows a short notice on the status line; during a run it stays a few seconds before the
    // run's status takes the line again.
    void show_notice(const QString& text);
    // Shows the run's status, unless a notice still holds the line.
    void show_status(const QString& text);

Q_SIGNALS:
    // The user pressed Stop; it stays disabled until the run ends.
    void stop_clicked();

private:
    void show_running(bool running);

    JobFooter* footer_;
    QElapsedTimer clock_;
    QStringList logs_;
    // The percentage to show at the next flush, if any news came: nothing shows the bar as busy
    // with no measure.
    std::optional<std::optional<double>> percent_;
    qint64 notice_until_ms_ = 0;
    bool running_ = false;
};

} // namespace quarnel::ui
