#pragma once

#include <QString>

namespace quarnel::engine {

// A new, empty file with a unique name in the system's temporary folder ("{prefix}XXXXXX.txt"),
// into which ffmpeg writes its progress report. Created and closed at once; removed when the
// object goes away, whichever way the job ends.
class TempProgressFile {
public:
    // Throws TempFileError when the file cannot be created.
    explicit TempProgressFile(const QString& prefix);
    ~TempProgressFile();
    TempProgressFile(const TempProgressFile&) = delete;
    TempProgressFile& operator=(const TempProgressFile&) = delete;

    const QString& path() const { return path_; }

private:
    QString path_;
};

} // namespace quarnel::engine
