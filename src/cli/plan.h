#pragma once

#include "queue/recipe.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What one run of the command line does: one command's recipe over a list of files.

namespace quarnel::cli {

class CommandKind;

struct Plan {
    const CommandKind* kind = nullptr;
    // What the command's options make of each file; its results beside each input unless
    // output_dir is set.
    std::shared_ptr<queue::Recipe> recipe;
    QStringList files;                 // as given on the command line
    std::optional<QString> output_dir; // results beside each input when not set
    QString lang;                      // "ko" or "en"
    bool json = false;
    std::optional<QString> log_path;
    bool verbose = false;
    // Tell the size each file would come to, and make none.
    bool estimate = false;
    // A desktop notification when the run ends.
    bool notify = false;
};

} // namespace quarnel::cli
