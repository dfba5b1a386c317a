#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// What a running job says about where it stands, besides its log: how far it has come, and the
// step it has begun. A job of several passes numbers the passes of its plan ("pass 2 of 3"); a step
// outside the plan (an estimate from samples before the plan is made, one more try after it has
// run) has a kind of its own, so that nobody has to read it back from the log's words.

namespace quarnel::engine {

struct JobStep {
    enum class Kind {
        Pass,     // a pass of the job's plan: number of planned
        Estimate, // a look at samples of the clip before the plan is made
        Retry,    // one more try after the plan has run
    };

    Kind kind = Kind::Pass;
    int number = 0;  // a pass's place in the plan, from 1; 0 for the other kinds
    int planned = 0; // how many passes the plan has; 0 for the other kinds
    QString name;    // what the step does, in the job's language

    bool operator==(const JobStep&) const = default;
};

// How far a job has come: the percentage of the whole job while it knows the length its
// percentages measure (never made up); without one, only that it moves on, with the seconds of
// the input done so far.
struct JobProgress {
    std::optional<double> percent;
    double seconds_done = 0.0;

    bool operator==(const JobProgress&) const = default;
};

} // namespace quarnel::engine

Q_DECLARE_METATYPE(quarnel::engine::JobStep)
Q_DECLARE_METATYPE(quarnel::engine::JobProgress)
