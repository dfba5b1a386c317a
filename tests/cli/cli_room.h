#pragma once

// Runs the real quarnel-cli as a child process in a folder of its own: its own HOME (no test
// reads or writes the user's settings), its own temporary folder (so leftovers can be seen),
// and no display, as on a server.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// What one run of the program printed and how it ended.
struct CliRun {
    bool finished = false;
    int exit_code = -1;
    QString out;
    QString err;
};

class CliRoom {
public:
    // A fresh room; the program will be run with it as its working folder.
    void enter() {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir(dir_->path()).mkpath(QStringLiteral("home"));
        QDir(dir_->path()).mkpath(QStringLiteral("tmp"));
        ffmpeg_.reset();
        gifsicle_.reset();
        locale_.clear();
    }
    void leave() { dir_.reset(); }

    QString path(const QString& name) const { return dir_->filePath(name); }
    QString folder() const { return dir_->path(); }
    // The FFmpeg override for the program; without it, ffmpeg from the PATH.
    void use_ffmpeg(const QString& path) { ffmpeg_ = path; }
    void use_gifsicle(const QString& path) { gifsicle_ = path; }
    // The locale variables the program sees ("LANG=en_US.UTF-8", …); none by default.
    void use_locale(const QStringList& assignments) { locale_ = assignments; }

    // The settings file the program reads its language from.
    void store_language(const QString& lang) const {
        const QString folder = path(QStringLiteral("home/.config/Quarnel"));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/settings.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("language"), lang}}).toJson());
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUARNEL_FFMPEG",
                                 "QUARNEL_GIFSICLE", "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
            env.remove(QString::fromLatin1(name));
        }
        for (const QString& assignment : locale_) {
            env.insert(assignment.section(QLatin1Char('='), 0, 0),
                       assignment.section(QLatin1Char('='), 1));
        }
        if (ffmpeg_) {
            env.insert(QStringLiteral("QUARNEL_FFMPEG"), *ffmpeg_);
        }
        if (gifsicle_) {
            env.insert(QStringLiteral("QUARNEL_GIFSICLE"), *gifsicle_);
        }
        return env;
    }

    // Sets the program up to run with these arguments; the caller starts it.
    void prepare(QProcess& process, const QStringList& arguments) const {
        process.setProgram(QStringLiteral(QUARNEL_CLI_PATH));
        process.setArguments(arguments);
        process.setWorkingDirectory(folder());
        process.setProcessEnvironment(environment());
    }

    CliRun run(const QStringList& arguments, int timeout_ms = 180000) const {
        QProcess process;
        prepare(process, arguments);
        process.start();
        return wait(process, timeout_ms);
    }

    static CliRun wait(QProcess& process, int timeout_ms = 180000) {
        CliRun result;
        result.finished = process.waitForFinished(timeout_ms);
        if (!result.finished) {
            process.kill();
            process.waitForFinished();
        }
        result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // The room's files and folders (below it, as relative paths), without its home and its
    // temporary folder.
    QStringList entries() const {
        QStringList found;
        collect(QString(), found);
        found.sort();
        return found;
    }
    QStringList temp_files() const {
        return QDir(path(QStringLiteral("tmp")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    void collect(const QString& below, QStringList& found) const {
        const QDir dir(below.isEmpty() ? folder() : path(below));
        const auto entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& entry : entries) {
            const QString name =
                below.isEmpty() ? entry.fileName() : below + u'/' + entry.fileName();
            if (name == QLatin1String("home") || name == QLatin1String("tmp")) {
                continue;
            }
            found.append(name);
            if (entry.isDir() && !entry.isSymLink()) {
                collect(name, found);
            }
        }
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::optional<QString> ffmpeg_;
    std::optional<QString> gifsicle_;
    QStringList locale_;
};

// Each line of the text that is a JSON object; nothing when any line is something else.
inline std::optional<QList<QJsonObject>> json_lines(const QString& text) {
    QList<QJsonObject> objects;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            return std::nullopt;
        }
        objects.append(doc.object());
    }
    return objects;
}
