/*
 * Words the end of a run as a notice of two texts, a summary line and a body. A run of one row is
 * worded from that row alone; a run of another size is first reduced to totals and worded from
 * those. An empty optional means there is nothing to tell, so callers must test it before showing
 * anything. No state is kept between calls.
 */
#include "queue/end_notice.h"

#include "engine/media/size_limit.h"
#include "engine/text/size_text.h"

#include <QFileInfo>

namespace quarnel::queue {

namespace {

QString file_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// "15 MB → 4.4 MB (−71 %)", or "7.8 MB (limit 8 MB)" for a file fitted under a size.
QString result_sizes(const config::I18n& tr, const FileRow& row) {
    // Reached only for a Done row, so FileList::finish has already filled in output_bytes and
    // size_limit.
    if (row.size_limit > 0) {
        const engine::SizeBesideLimit shown =
            engine::size_beside_limit(row.output_bytes, row.size_limit);
        return tr.text(QStringLiteral("within_limit"), {{QStringLiteral("size"), shown.size},
                                                        {QStringLiteral("limit"), shown.limit}});
    }
    return engine::size_change_text(row.input_bytes, row.output_bytes);
}

} // namespace

std::optional<EndNotice> file_end_notice(const config::I18n& tr, const FileRow& row) {
    switch (row.state) {
    case RowState::Done:
        return EndNotice{tr.text(QStringLiteral("notice_done"),
                                 {{QStringLiteral("name"), file_name(row.output)}}),
                         result_sizes(tr, row)};
    // Named by the file it was given, where a done row is named by the file it made.
    case RowState::Failed:
        return EndNotice{tr.text(QStringLiteral("notice_failed"),
                                 {{QStringLiteral("name"), file_name(row.input)}}),
                         short_message(row.message)};
    case RowState::Stopped:
    case RowState::Waiting:
    case RowState::Running:
        break;
    }
    return std::nullopt;
}

std::optional<EndNotice> list_end_notice(const config::I18n& tr, const QueueSummary& summary) {
    // Stopped files alone raise no notice: 0 done, 0 failed, 3 stopped gives nothing, while 1 done
    // and 2 stopped gives one that counts all three.
    if (summary.done == 0 && summary.failed == 0) {
        return std::nullopt;
    }
    QString body =
        tr.t(QStringLiteral("queue_sum_counts"), {{QStringLiteral("done"), summary.done},
                                                  {QStringLiteral("failed"), summary.failed},
                                                  {QStringLiteral("stopped"), summary.stopped}});
    // With failures only there are no sizes to compare, and the body stays one line.
    if (summary.done > 0) {
        body += QLatin1Char('\n') +
                tr.text(QStringLiteral("queue_sum_sizes"),
                        {{QStringLiteral("sizes"),
                          engine::size_change_text(summary.bytes_before, summary.bytes_after)}});
    }
    return EndNotice{tr.t(QStringLiteral("dlg_queue")), body};
}

std::optional<EndNotice> run_end_notice(const config::I18n& tr, const QList<FileRow>& rows) {
    // An empty list must not reach constFirst(); it goes through the summary instead.
    if (rows.size() == 1) {
        return file_end_notice(tr, rows.constFirst());
    }
    return list_end_notice(tr, summarize(rows));
}

} // namespace quarnel::queue
