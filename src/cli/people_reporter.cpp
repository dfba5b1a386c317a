#include "cli/people_reporter.h"

#include "cli/console.h"
#include "cli/summary_text.h"
#include "engine/jobs/time_left.h"
#include "engine/text/size_text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

// A failure goes to standard error, where it is seen even when the results are piped away or
// filtered; everything else about a file goes with the results on standard output.
void write_line(queue::RowState state, const QString& line) {
    if (state == queue::RowState::Failed) {
        write_err(line + u'\n');
    } else {
        write_out(line + u'\n');
    }
}

} // namespace

PeopleReporter::PeopleReporter(const config::I18n& i18n, bool live) : i18n_(i18n), live_(live) {}

void PeopleReporter::file_started(int number, int total, const queue::FileRow& file) {
    counter_ = u"[%1/%2] "_s.arg(number).arg(total);
    if (live_) {
        draw(file_line(i18n_.t(u"encoding"_s), file));
    }
}

void PeopleReporter::progress(const queue::FileRow& file, std::optional<qint64> seconds_left,
                              qint64 seconds_running) {
    if (!live_) {
        return;
    }
    if (!file.percent) {
        draw(file_line(
            i18n_.text(u"encoding_elapsed"_s, {{u"time"_s, engine::clock_text(seconds_running)}}),
            file));
        return;
    }
    const auto whole = static_cast<qint64>(std::clamp(std::floor(*file.percent), 0.0, 100.0));
    QString state = i18n_.t(u"encoding_pct"_s, {{u"pct"_s, whole}});
    if (seconds_left) {
        state += u" \u00B7 "_s +
                 i18n_.text(u"time_left"_s, {{u"time"_s, engine::clock_text(*seconds_left)}});
    }
    draw(file_line(state, file));
}

void PeopleReporter::file_ended(int number, int total, const queue::FileRow& file) {
    counter_ = u"[%1/%2] "_s.arg(number).arg(total);
    const QString line = file_line(state_text(i18n_, file.state), file);
    if (live_) {
        clear();
    }
    write_line(file.state, line);
    // Said where it is seen beside the failures; the run still succeeded.
    if (file.grew()) {
        write_err(i18n_.text(u"cli_result_larger"_s,
                             {{u"name"_s, QFileInfo(file.output).fileName()},
                              {u"change"_s,
                               engine::size_change_text(file.input_bytes, file.output_bytes)}}) +
                  u'\n');
    }
}

void PeopleReporter::log_line(const QString& line) {
    const QString shown = drawn_;
    clear();
    write_err(line + u'\n');
    draw(shown);
}

void PeopleReporter::stopping() {
    const QString shown = drawn_;
    clear();
    write_err(i18n_.t(u"cli_stopping"_s) + u'\n');
    draw(shown);
}

void PeopleReporter::run_ended(const QList<queue::FileRow>& files) {
    clear();
    for (const queue::FileRow& file : files) {
        write_line(file.state, file_summary_line(i18n_, file));
    }
    write_out(total_line(i18n_, files) + u'\n');
}

void PeopleReporter::estimated(const QString& file, qint64 input_bytes, qint64 bytes, bool bound) {
    const QString name = QDir::toNativeSeparators(file);
    const QString size = engine::size_text(bytes);
    if (bound) {
        write_out(i18n_.text(u"cli_estimate_bound"_s, {{u"name"_s, name}, {u"size"_s, size}}) +
                  u'\n');
        return;
    }
    const QString change_text =
        input_bytes > 0 ? engine::percent_change_text(input_bytes, bytes) : u"0 %"_s;
    // Larger only when the change reads as growth: "+0 %" is never written.
    const QString key =
        change_text.startsWith(u'+') ? u"cli_estimate_larger"_s : u"cli_estimate_smaller"_s;
    write_out(i18n_.text(key, {{u"name"_s, name}, {u"size"_s, size}, {u"change"_s, change_text}}) +
              u'\n');
}

void PeopleReporter::estimate_failed(const QString& file, const QString& message) {
    write_err(i18n_.text(u"cli_estimate_failed"_s,
                         {{u"name"_s, QDir::toNativeSeparators(file)}, {u"message"_s, message}}) +
              u'\n');
}

QString PeopleReporter::file_line(const QString& state, const queue::FileRow& file) const {
    const QString head = counter_ + state + u" \u00B7 "_s;
    const QString name = QFileInfo(file.input).fileName();
    if (!live_) {
        return head + QDir::toNativeSeparators(file.input);
    }
    // One column is kept free: a line that fills the terminal's width wraps on some terminals,
    // and a wrapped line cannot be redrawn in place.
    const int room = terminal_columns() - 1 - display_width(head);
    return head + elide_middle(name, std::max(room, 1));
}

void PeopleReporter::draw(const QString& text) {
    if (!live_ || text.isEmpty() || text == drawn_) {
        return;
    }
    const int width = display_width(text);
    // Spaces cover what is left of a longer line before it.
    const QString padding(std::max(drawn_width_ - width, 0), u' ');
    write_out(u'\r' + text + padding);
    drawn_ = text;
    drawn_width_ = width;
}

void PeopleReporter::clear() {
    if (!live_ || drawn_.isEmpty()) {
        return;
    }
    write_out(u'\r' + QString(drawn_width_, u' ') + u'\r');
    drawn_.clear();
    drawn_width_ = 0;
}

} // namespace quarnel::cli
