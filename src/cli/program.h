#pragma once

#include <QCoreApplication>

// The command-line program from its arguments to its exit code.

namespace quarnel::cli {

int run_program(QCoreApplication& app);

} // namespace quarnel::cli
