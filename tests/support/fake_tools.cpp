/*
 * Writes the shell scripts that take the place of ffmpeg and ffprobe; both builders make the
 * folder and leave the file to write_script().
 */
#include "support/fake_tools.h"

#include "support/media.h"

#include <QDir>
#include <QFile>

namespace fake_tools {

QString write_script(const QString& path, const QString& body) {
    QFile file(path);
    // An empty path tells the caller that the script could not be written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    file.write("#!/bin/sh\n");
    file.write(body.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

QString ffmpeg_without_ffprobe(const QString& dir) {
    QDir().mkpath(dir);
    // exec puts the real ffmpeg in the shell's place, so the process the caller started is ffmpeg
    // itself.
    return write_script(dir + QStringLiteral("/ffmpeg"),
                        QStringLiteral("exec '%1' \"$@\"\n").arg(media::system_ffmpeg()));
}

QString fake_ffmpeg(const QString& dir, const QString& body, const QString& ffprobe_body) {
    QDir().mkpath(dir);
    write_script(dir + QStringLiteral("/ffprobe"), ffprobe_body);
    // Runs ahead of the body: the arguments "-progress p.txt out.mp4" give progress=p.txt and
    // out=out.mp4, as `out` is overwritten until the last one.
    const QString preamble =
        QStringLiteral("progress=''\nout=''\nprev=''\n"
                       "for a in \"$@\"; do\n"
                       "  if [ \"$prev\" = -progress ]; then progress=\"$a\"; fi\n"
                       "  prev=\"$a\"; out=\"$a\"\n"
                       "done\n");
    return write_script(dir + QStringLiteral("/ffmpeg"), preamble + body);
}

} // namespace fake_tools
