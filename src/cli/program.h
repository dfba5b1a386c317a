#pragma once

#include <QCoreApplication>

// The command-line program from its arguments to its exit code.

namespace quarnel::cli {

// Exit codes: every file made; at least one file failed; the arguments were not understood
// (nothing ran); the run was interrupted.
inline constexpr int EXIT_ALL_DONE = 0;
inline constexpr int EXIT_SOME_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_INTERRUPTED = 130;

int run_program(QCoreApplication& app);

} // namespace quarnel::cli
