#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quarnel::engine {

// A new, empty file with a unique name in the system's temporary folder
// ("{prefix}XXXXXX{suffix}"), for what a job writes on the way: ffmpeg's progress report, a
// palette, a GIF before its last pass. Created and closed at once; removed when the object goes
// away, whichever way the job ends.
class TempFile {
public:
    // Throws TempFileError when the file cannot be created.
    TempFile(const QString& prefix, const QString& suffix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QString& path() const { return path_; }

private:
    QString path_;
};

namespace detail {

// The first of the folders that exists and can be written to.
std::optional<QString> first_usable_folder(const QStringList& candidates);
// Where temporary files go: the system's temporary folder, or, when that is unusable (a TMPDIR
// naming no folder leaves Qt's temporary path empty), a usual one that works.
std::optional<QString> temp_folder();

} // namespace detail

} // namespace quarnel::engine
