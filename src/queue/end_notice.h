#pragma once

#include "config/i18n.h"
#include "queue/file_row.h"
#include "queue/summary.h"

#include <QString>

#include <optional>

// What the desktop's notification says when a run ends out of the user's sight: the window's
// jobs while it is in the background, the command line's run with --notify. In the run's
// language, with the texts the result box and the list's summary use.

namespace quarnel::queue {

struct EndNotice {
    QString summary;
    QString body;
    bool operator==(const EndNotice&) const = default;
};

// One file's end: "Done · clip_QNo720p.mp4" with its sizes, or "Failed · clip.mp4" with the
// first line of the failure. Nothing for a file that was stopped or did not end.
std::optional<EndNotice> file_end_notice(const config::I18n& tr, const FileRow& row);

// A list's end: "List finished" with the counts and the sizes in all. Nothing when no file was
// made or failed (the list was stopped).
std::optional<EndNotice> list_end_notice(const config::I18n& tr, const QueueSummary& summary);

// The end of a run of these files: one file's notice for a run of one, else the list's.
std::optional<EndNotice> run_end_notice(const config::I18n& tr, const QList<FileRow>& rows);

} // namespace quarnel::queue
