/*
 * Sorts a queue's rows by state in one pass, summing sizes and collecting outputs for the done
 * ones only, and derives the folder to show from those outputs.
 */
#include "queue/summary.h"

#include <QFileInfo>

namespace quarnel::queue {

QueueSummary summarize(const FileList& files) {
    return summarize(files.rows());
}

QueueSummary summarize(const QList<FileRow>& rows) {
    QueueSummary sum;
    for (const FileRow& r : rows) {
        switch (r.state) {
        case RowState::Done:
            ++sum.done;
            sum.bytes_before += r.input_bytes;
            sum.bytes_after += r.output_bytes;
            sum.outputs.append(r.output);
            // A file that grew still counts as done, and its sizes are in both sums.
            if (r.grew()) {
                sum.grown.append(r);
            }
            break;
        case RowState::Failed:
            ++sum.failed;
            sum.failures.append(r);
            break;
        case RowState::Stopped:
            ++sum.stopped;
            break;
        case RowState::Waiting:
            ++sum.waiting;
            break;
        // Counted nowhere, so the four counts can add up to less than the number of rows.
        case RowState::Running:
            break;
        }
    }
    return sum;
}

QString results_folder(const QStringList& outputs) {
    if (outputs.isEmpty()) {
        return {};
    }
    // When the results lie in different folders (inputs from several folders), the first
    // one's folder is the one shown.
    return QFileInfo(outputs.first()).absolutePath();
}

} // namespace quarnel::queue
