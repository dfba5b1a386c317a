/*
 * Turns the rows of a run into the text people read: one line for a file and one total line for
 * the whole list. The state of a row picks the form of its line, the words come from the catalogue
 * through I18n, and the engine formats the sizes. The functions only read the rows and keep
 * nothing between calls.
 */
#include "cli/summary_text.h"

#include "engine/media/size_limit.h"

#include "engine/text/size_text.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

using State = queue::RowState;

// "9.4 MB (limit 10 MB)": the result against the limit it was fitted under.
QString within_limit(const config::I18n& i18n, qint64 size, qint64 limit) {
    // One call formats both numbers, since they are read side by side.
    const engine::SizeBesideLimit shown = engine::size_beside_limit(size, limit);
    return i18n.text(u"within_limit"_s, {{u"size"_s, shown.size}, {u"limit"_s, shown.limit}});
}

// For display only: on Windows the slashes become backslashes, elsewhere the path stays as it is.
QString shown_path(const QString& path) {
    return QDir::toNativeSeparators(path);
}

qsizetype count_of(const QList<queue::FileRow>& files, State state) {
    return std::count_if(files.begin(), files.end(),
                         [state](const queue::FileRow& file) { return file.state == state; });
}

} // namespace

QString state_text(const config::I18n& i18n, State state) {
    switch (state) {
    case State::Done:
        return i18n.t(u"done"_s);
    case State::Failed:
        return i18n.t(u"failed"_s);
    case State::Stopped:
        return i18n.t(u"stopped"_s);
    // A state that is no ending reads as "Not started". The cases are written out instead of a
    // default, so a compiler can warn when a new state has no case here.
    case State::Waiting:
    case State::Running:
        break;
    }
    return i18n.t(u"cli_not_started"_s);
}

QString file_summary_line(const config::I18n& i18n, const queue::FileRow& file) {
    const QString input = shown_path(file.input);
    switch (file.state) {
    case State::Done:
        // A limit above zero shows the result beside that limit; otherwise the change from input
        // to output is shown. Notes follow after another dot, joined by spaces, and with no notes
        // the line ends at the sizes.
        return input + u" \u2192 "_s + shown_path(file.output) + u" \u00B7 "_s +
               (file.size_limit > 0
                    ? within_limit(i18n, file.output_bytes, file.size_limit)
                    : engine::size_change_text(file.input_bytes, file.output_bytes)) +
               (file.notes.isEmpty() ? QString() : u" \u00B7 "_s + file.notes.join(u' '));
    case State::Failed:
        // A message of several lines stays on the file's one line.
        return input + u" \u00B7 "_s + state_text(i18n, file.state) + u": "_s +
               file.message.simplified();
    case State::Stopped:
    case State::Waiting:
    case State::Running:
        break;
    }
    return input + u" \u00B7 "_s + state_text(i18n, file.state);
}

QString total_line(const config::I18n& i18n, const QList<queue::FileRow>& files) {
    QString line = i18n.t(u"cli_total"_s, {{u"done"_s, count_of(files, State::Done)},
                                           {u"failed"_s, count_of(files, State::Failed)}});
    // The count is also the condition, so a zero adds nothing to the line.
    if (const qsizetype stopped = count_of(files, State::Stopped)) {
        line += u", "_s + i18n.t(u"cli_total_stopped"_s, {{u"count"_s, stopped}});
    }
    if (const qsizetype waiting = count_of(files, State::Waiting)) {
        line += u", "_s + i18n.t(u"cli_total_not_started"_s, {{u"count"_s, waiting}});
    }
    // Only files that were made are summed, so input and output cover the same files. With two
    // files done, 10 MB to 4 MB and 5 MB to 2 MB, and a failed one of 50 MB, the sums are 15 MB
    // and 6 MB.
    qint64 before = 0;
    qint64 after = 0;
    for (const queue::FileRow& file : files) {
        if (file.state == State::Done) {
            before += file.input_bytes;
            after += file.output_bytes;
        }
    }
    // With no file made both sums are 0 and there is no change to tell, so the line ends after the
    // counts.
    if (count_of(files, State::Done) > 0) {
        line += u": "_s + engine::size_change_text(before, after);
    }
    return line;
}

} // namespace quarnel::cli
