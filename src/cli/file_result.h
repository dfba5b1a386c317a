#pragma once

#include <QString>
#include <QtGlobal>

// One file of a run: what became of it.

namespace quarnel::cli {

struct FileResult {
    enum class State { NotStarted, Done, Failed, Stopped };

    QString input;  // as given on the command line
    QString output; // where the result goes (or went)
    State state = State::NotStarted;
    qint64 input_bytes = 0;  // when the job started
    qint64 output_bytes = 0; // of the result, when done
    QString message;         // why it failed
};

} // namespace quarnel::cli
