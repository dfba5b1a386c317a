/*
 * Writes a run's events as JSON objects, one per line, all through write_event(). file_started()
 * clears the progress memory, progress() writes when the figure differs from the last one written,
 * and file_ended() writes the closing line for the row's state. run_ended() then accounts for the
 * rows still waiting.
 */
#include "cli/json_reporter.h"

#include "cli/console.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

// Compact output holds no line breaks and JSON escapes those inside strings, so an event stays on
// one line. The event and file keys go in last and would replace fields of the same name.
void write_event(const QString& event, const QString& file, QJsonObject fields) {
    fields.insert(u"event"_s, event);
    fields.insert(u"file"_s, file);
    write_out(QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)) + u'\n');
}

} // namespace

void JsonReporter::file_started(int number, int total, const queue::FileRow& file) {
    Q_UNUSED(number);
    Q_UNUSED(total);
    Q_UNUSED(file);
    // Forgetting the previous file's figures lets the new file's first progress line through even
    // when it shows the same number.
    last_percent_.reset();
    last_second_.reset();
}

void JsonReporter::progress(const queue::FileRow& file, std::optional<qint64> seconds_left,
                            qint64 seconds_running) {
    Q_UNUSED(seconds_left);
    if (!file.percent) {
        // No length to measure against: the time it has run, once a second.
        if (last_second_ != seconds_running) {
            last_second_ = seconds_running;
            write_event(u"progress"_s, file.input, {{u"elapsed_seconds"_s, seconds_running}});
        }
        return;
    }
    // A tenth of a percent is as fine as anyone reads; the same figure twice says nothing new.
    const double rounded = std::round(*file.percent * 10.0) / 10.0;
    // An empty last_percent_ equals no number, so a file's first percentage is written. After that
    // 12.31 and 12.34 both round to 12.3 and give one line, while 12.36 gives 12.4.
    if (last_percent_ == rounded) {
        return;
    }
    last_percent_ = rounded;
    write_event(u"progress"_s, file.input, {{u"percent"_s, rounded}});
}

void JsonReporter::file_ended(int number, int total, const queue::FileRow& file) {
    Q_UNUSED(number);
    Q_UNUSED(total);
    switch (file.state) {
    case queue::RowState::Done: {
        QJsonObject fields{{u"output"_s, file.output},
                           {u"input_bytes"_s, file.input_bytes},
                           {u"output_bytes"_s, file.output_bytes},
                           {u"larger_than_input"_s, file.grew()}};
        // A size_limit of 0 means no limit, and then both keys are left out.
        if (file.size_limit > 0) {
            fields.insert(u"limit_bytes"_s, file.size_limit);
            fields.insert(u"notes"_s, QJsonArray::fromStringList(file.notes));
        }
        write_event(u"done"_s, file.input, fields);
        return;
    }
    case queue::RowState::Failed:
        write_event(u"failed"_s, file.input, {{u"message"_s, file.message}});
        return;
    case queue::RowState::Stopped:
        write_event(u"stopped"_s, file.input, {});
        return;
    // Neither state is an ending; run_ended() writes the line for rows left waiting.
    case queue::RowState::Waiting:
    case queue::RowState::Running:
        return;
    }
}

void JsonReporter::log_line(const QString& line) {
    write_err(line + u'\n');
}

void JsonReporter::run_ended(const QList<queue::FileRow>& files) {
    // Only an interrupt leaves files waiting; each still gets its line, so that a reader
    // accounts for every file it gave.
    for (const queue::FileRow& file : files) {
        if (file.state == queue::RowState::Waiting) {
            write_event(u"not_started"_s, file.input, {{u"reason"_s, u"interrupted"_s}});
        }
    }
}

void JsonReporter::estimated(const QString& file, qint64 input_bytes, qint64 bytes, bool bound) {
    QJsonObject fields{{u"input_bytes"_s, input_bytes}, {u"estimate_bytes"_s, bytes}};
    // A bound estimate is itself the limit, so the same number goes out under both keys.
    if (bound) {
        fields.insert(u"limit_bytes"_s, bytes);
    }
    write_event(u"estimate"_s, file, fields);
}

void JsonReporter::estimate_failed(const QString& file, const QString& message) {
    write_event(u"failed"_s, file, {{u"message"_s, message}});
}

} // namespace quarnel::cli
