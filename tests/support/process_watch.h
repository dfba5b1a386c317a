#pragma once

#include <QStringList>

// Checks that a test leaves nothing behind: child processes and progress files.
namespace process_watch {

// Child processes of this test process that still exist (zombies included), from /proc.
int child_process_count();

// Points the temporary folder of this process (TMPDIR) at a folder of its own, so progress
// files can be counted without seeing other tests' files.
void isolate_temp_dir(const QString& dir);

// "kxprog_*" and "kxgif_*" files in the temporary folder.
QStringList leftover_progress_files();

} // namespace process_watch
