#pragma once

// The command line's exit codes: every file made; at least one file failed; the arguments were
// not understood (nothing ran); the run was interrupted.

namespace quarnel::cli {

inline constexpr int EXIT_ALL_DONE = 0;
inline constexpr int EXIT_SOME_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_INTERRUPTED = 130;

} // namespace quarnel::cli
