#pragma once

#include <QString>

// File name parts and path resolution shared by naming, the command line and the jobs.
//
// The extension of a file name is the part from its last dot to the end, provided that dot
// is neither the first nor the last character of the name; otherwise there is none. Only the
// last path component counts.

namespace quarnel::engine {

// Extension with its dot, as written (not lower-cased); empty when the name has none.
QString file_extension(const QString& path);
// The last path component without its extension.
QString file_stem(const QString& path);
// The folder part of a path as written, including its trailing separator ("" for a bare name),
// so that folder_prefix(p) + name is a sibling of p. '/' and, on Windows, '\' separate.
QString folder_prefix(const QString& path);
// Absolute path with symbolic links followed as far as the path exists; the part that does
// not exist yet is appended unchanged (cleaned).
QString real_path(const QString& path);

// A file path as it goes into FFmpeg's argument lists: a relative path that begins with "-"
// gets "./" in front, so that no program can take it for an option.
QString path_argument(const QString& path);

// Whether the file system has an entry of any kind under this name, a symbolic link included
// even when its target is missing (writing through such a link would land wherever it points).
bool entry_exists(const QString& path);

} // namespace quarnel::engine
