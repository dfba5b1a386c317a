#pragma once

#include <QString>
#include <QStringList>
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
    qint64 size_limit = 0;   // the limit it was fitted under; 0 for none
    QStringList notes;       // what a fit chose on its own (a smaller picture, quieter sound)
};

} // namespace quarnel::cli
