#include "cli/log_file.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

std::optional<QString> LogFile::open(const QString& path) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return file_.errorString();
    }
    return std::nullopt;
}

void LogFile::begin_run(const QString& heading) {
    if (file_.isOpen() && file_.size() > 0) {
        append(QString());
    }
    append(heading);
}

void LogFile::append(const QString& line) {
    if (!file_.isOpen()) {
        return;
    }
    file_.write(line.toUtf8());
    file_.write("\n", 1);
    // Each line as it comes, so that the file tells what happened even if the program is
    // killed.
    file_.flush();
}

QString shell_words(const QStringList& arguments) {
    // What a shell reads as one word without quotes.
    static const QRegularExpression plain(u"^[A-Za-z0-9_./:=,+@%-]+$"_s);
    QStringList words;
    for (const QString& argument : arguments) {
        if (plain.match(argument).hasMatch()) {
            words.append(argument);
        } else {
            QString quoted = argument;
            quoted.replace(u"'"_s, u"'\\''"_s);
            words.append(u'\'' + quoted + u'\'');
        }
    }
    return words.join(u' ');
}

} // namespace quarnel::cli
