#pragma once

#include "engine/jobs/news.h"
#include "engine/tools/input_checks.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// One file of a queue: what ffprobe told of it, where it stands, and how it ended.

namespace quarnel::queue {

enum class RowState { Waiting, Running, Done, Failed, Stopped };

// Why a file was not even started: the options cannot be used on it.
enum class Refusal {
    SamePath,     // the result would be the input itself
    NoOptimiser,  // the goal needs gifsicle, which this computer lacks
    StartPastEnd, // a GIF's start lies at or past the end of the clip
    // A GIF's start lies before the clip's end but after its last frame begins: no picture
    // follows it.
    StartAfterLastFrame,
    Unreadable, // its probe could not read the file at all
    // Dolby Vision with no base layer another decoder can show: no options would help.
    DolbyVisionOnly,
};

// Whether the refusal is of the file itself, whatever the options: it ends as a failed job does.
constexpr bool refuses_the_file(Refusal refusal) {
    return refusal == Refusal::Unreadable || refusal == Refusal::DolbyVisionOnly;
}

struct FileRow {
    quint64 id = 0;
    QString input;
    // What ffprobe told of the file (its length, its frame), once it has answered.
    engine::MediaFacts facts;
    bool probed = false;   // a probe has been sent off
    bool answered = false; // and has answered
    RowState state = RowState::Waiting;
    // While running, the job's percentage, when it knows the length it measures against.
    std::optional<double> percent;
    // The step the running job is in, when it has announced one.
    std::optional<engine::JobStep> step;
    QString output; // once started
    qint64 input_bytes = 0;
    qint64 output_bytes = 0;        // when done
    QString message;                // when failed: the short message for the user
    std::optional<Refusal> refusal; // when failed before its job started
    QStringList notes;              // when done: what the job chose on its own
    qint64 size_limit = 0;          // when done: the limit it was fitted under; 0 for none
    // When done: the result's picture, when its job chose the size itself (a fit).
    std::optional<engine::FrameSize> result_frame;

    // Done, with a result larger than its input (kept: the user decides which to use).
    bool grew() const { return state == RowState::Done && output_bytes > input_bytes; }
};

// The first line of a failure message, for a row; the whole message goes to its tooltip.
QString short_message(const QString& message);

} // namespace quarnel::queue
