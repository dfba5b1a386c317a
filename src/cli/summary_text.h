#pragma once

#include "config/i18n.h"
#include "queue/file_row.h"

#include <QList>
#include <QString>

// The texts that tell people how files ended, in the run's language.

namespace quarnel::cli {

// "Done", "Failed", "Stopped" or "Not started".
QString state_text(const config::I18n& i18n, queue::RowState state);
// One line for a file at the end of the run:
//   "clips/a.mp4 → clips/a_QNo720p.mp4 · 1.6 MB → 280 KB (−82 %)"
//   "clips/b.mp4 · Failed: <the engine's message>"
QString file_summary_line(const config::I18n& i18n, const queue::FileRow& file);
// "4 done, 1 failed: 120 MB → 31 MB (−74 %)", the sizes of the files made; stopped files and
// files not started are counted only when there are any.
QString total_line(const config::I18n& i18n, const QList<queue::FileRow>& files);

} // namespace quarnel::cli
