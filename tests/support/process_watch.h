#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Checks that a test leaves nothing behind: child processes and progress files.
namespace process_watch {

// Child processes of this test process that still exist (zombies included), from /proc.
int child_process_count();

// Processes whose environment holds the entry "NAME=value", from /proc: a program started with
// a mark of its own in its environment passes it to every process it starts, and they to
// theirs, so this finds all of them, even those that left the program's process tree.
QList<qint64> processes_marked(const QByteArray& entry);

// A process's name and command line, for a message.
QString process_description(qint64 pid);

// Points the temporary folder of this process (TMPDIR) at a folder of its own, so progress
// files can be counted without seeing other tests' files.
void isolate_temp_dir(const QString& dir);

// "kxprog_*" and "kxgif_*" files in the temporary folder.
QStringList leftover_progress_files();

} // namespace process_watch
