/*
 * Works out which ffmpeg, ffprobe and gifsicle executables to run, with the process environment as
 * its shared state. ffmpeg_exe() first runs the bootstrap, which may store a bundled binary's path
 * in the override variable; locate_ffmpeg() then reads that variable before it turns to the PATH.
 * In the other order a packaged build would miss its bundled copy on the first call. The ffprobe
 * and gifsicle lookups call ffmpeg_exe() in turn and swallow its exceptions.
 */
#include "engine/tools/tool_location.h"

#include "common/packaged.h"

#include "engine/media/path_utils.h"
#include "engine/tools/engine_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace quarnel::engine {

namespace {

// The override lives in the process environment; its test-and-set and its reads are
// serialised so that a bootstrap never races a lookup on another thread.
QMutex& override_mutex() {
    static QMutex mutex;
    return mutex;
}

// Takes no lock itself: both callers already hold override_mutex(), and a QMutex locked twice by
// one thread deadlocks.
QString override_value() {
    return qEnvironmentVariable(FFMPEG_OVERRIDE_VAR);
}

QStringList packaged_roots(const PackagedLayout& layout, Os os) {
    QStringList roots;
    if (layout.unpack_dir) {
        roots << *layout.unpack_dir;
    }
    // Links are followed first, so a program started through a link still finds the files beside
    // its real binary.
    const QString exe_dir = QFileInfo(real_path(layout.executable_path)).path();
    // In a macOS bundle, an executable in Demo.app/Contents/MacOS gives Contents/Resources, then
    // Contents/Frameworks, then Contents/MacOS itself.
    if (os == Os::MacOS && QFileInfo(exe_dir).fileName() == QLatin1String("MacOS")) {
        const QString contents = QFileInfo(exe_dir).path();
        roots << contents + QLatin1String("/Resources") << contents + QLatin1String("/Frameworks");
    }
    roots << exe_dir;
    return roots;
}

std::optional<QString> first_pattern_match(const QString& folder, Os os) {
    const QStringList patterns =
        os == Os::MacOS ? QStringList{QStringLiteral("ffprobe"), QStringLiteral("ffprobe-*")}
                        : QStringList{QStringLiteral("ffprobe*.exe"), QStringLiteral("ffprobe.exe"),
                                      QStringLiteral("ffprobe")};
    const QDir dir(folder);
    // Outside Windows the name patterns are matched with regard to letter case.
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System |
                                  (os == Os::Windows ? QDir::Filters() : QDir::CaseSensitive);
    for (const QString& pattern : patterns) {
        const QStringList names = dir.entryList({pattern}, filters, QDir::Unsorted);
        for (const QString& name : names) {
            const QString candidate = dir.filePath(name);
            // QDir::System also lets through sockets, devices and dangling links on Unix, so each
            // match is checked to be a real file.
            if (QFileInfo(candidate).isFile()) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

} // namespace

namespace detail {

QString packaged_relative_path(Os os) {
    return os == Os::Windows ? QStringLiteral("ffmpeg/ffmpeg.exe")
                             : QStringLiteral("ffmpeg/ffmpeg");
}

QStringList packaged_candidates(const PackagedLayout& layout, Os os) {
    QStringList candidates;
    if (!layout.packaged) {
        return candidates;
    }
    const QString relative = packaged_relative_path(os);
    for (const QString& root : packaged_roots(layout, os)) {
        const QString candidate = real_path(root + QLatin1Char('/') + relative);
        // Two roots can lead to the same file through links; the real paths are then equal and the
        // earlier place in the order is kept.
        if (!candidates.contains(candidate)) {
            candidates << candidate;
        }
    }
    return candidates;
}

PackagedLayout running_layout() {
    PackagedLayout layout;
    layout.packaged = built_packaged();
    // Qt knows the executable's path only while an application object exists; without one the path
    // stays empty.
    if (layout.packaged && QCoreApplication::instance() != nullptr) {
        layout.executable_path = QCoreApplication::applicationFilePath();
    }
    return layout;
}

// One lock covers the check and the write, so two threads cannot both find the override empty. A
// value already there wins, which makes repeated calls harmless. When no candidate is a file
// nothing is written, and the next call searches again.
void bootstrap_ffmpeg_env(const PackagedLayout& layout, Os os) {
    const QMutexLocker lock(&override_mutex());
    if (!override_value().isEmpty()) {
        return;
    }
    for (const QString& candidate : packaged_candidates(layout, os)) {
        if (QFileInfo(candidate).isFile()) {
            qputenv(FFMPEG_OVERRIDE_VAR, QFile::encodeName(candidate));
            return;
        }
    }
}

QString locate_ffmpeg() {
    QString chosen;
    {
        const QMutexLocker lock(&override_mutex());
        chosen = override_value();
    }
    if (!chosen.isEmpty()) {
        // A wrong override is an error and does not fall back to the PATH, so whoever set it is
        // not given another ffmpeg unawares.
        if (!QFileInfo(chosen).isFile()) {
            throw FfmpegNotFoundError(QStringLiteral("%1 names no file: %2")
                                          .arg(QLatin1String(FFMPEG_OVERRIDE_VAR), chosen));
        }
        return chosen;
    }
    const QString on_path = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (on_path.isEmpty()) {
        throw FfmpegNotFoundError(
            QStringLiteral("ffmpeg was not found on the PATH; install FFmpeg or set %1")
                .arg(QLatin1String(FFMPEG_OVERRIDE_VAR)));
    }
    return on_path;
}

std::optional<QString> sibling_ffprobe(const QString& ffmpeg_path, Os os) {
    const QFileInfo ffmpeg(ffmpeg_path);
    const QString folder = ffmpeg.absolutePath();
    const QString name = ffmpeg.fileName();
    const QString tool = QStringLiteral("ffmpeg");
    // Swaps the first "ffmpeg" in the name, in any letter case, and keeps the rest: in
    // "my-ffmpeg-static.exe" it is found at 3, so "my-" and the text from 9 on give
    // "my-ffprobe-static.exe".
    const qsizetype at = name.indexOf(tool, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const QString probe_name =
            name.left(at) + QLatin1String("ffprobe") + name.mid(at + tool.size());
        const QString candidate = folder + QLatin1Char('/') + probe_name;
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return first_pattern_match(folder, os);
}

std::optional<QString> resolve_ffprobe_path(Os os) {
    try {
        // The ffmpeg on the PATH may be a link in a folder that has no ffprobe, so the search
        // starts from the file it leads to.
        return sibling_ffprobe(real_path(ffmpeg_exe()), os);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace detail

void bootstrap_ffmpeg_env() {
    detail::bootstrap_ffmpeg_env(detail::running_layout(), current_os());
}

QString ffmpeg_exe() {
    bootstrap_ffmpeg_env();
    return detail::locate_ffmpeg();
}

std::optional<QString> gifsicle_exe(Os os) {
    const QString name =
        os == Os::Windows ? QStringLiteral("gifsicle.exe") : QStringLiteral("gifsicle");
    const QString chosen = qEnvironmentVariable(GIFSICLE_OVERRIDE_VAR);
    if (!chosen.isEmpty()) {
        // An override that names no file ends the search here; the other places are not tried.
        return QFileInfo(chosen).isFile() ? std::optional<QString>(chosen) : std::nullopt;
    }
    QStringList folders;
    if (QCoreApplication::instance() != nullptr) {
        folders << QCoreApplication::applicationDirPath();
    }
    try {
        folders << QFileInfo(real_path(ffmpeg_exe())).absolutePath();
    } catch (...) {
        // Without ffmpeg there is no folder of its to look in.
    }
    for (const QString& folder : folders) {
        const QString beside = folder + QLatin1Char('/') + name;
        if (QFileInfo(beside).isFile()) {
            return beside;
        }
    }
    // No ".exe" is needed here, as findExecutable() tries the executable suffixes itself on
    // Windows.
    const QString on_path = QStandardPaths::findExecutable(QStringLiteral("gifsicle"));
    return on_path.isEmpty() ? std::nullopt : std::optional<QString>(on_path);
}

} // namespace quarnel::engine
