#include "ui/widgets/log_panel.h"

#include "ui/look/theme.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace quarnel::ui {

namespace {

QString trimmed_end(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

// The last `keep` lines of a text whose lines end with '\n' (the last one included).
QString last_lines(const QString& text, int keep) {
    qsizetype pos = text.size() - 1; // the final line break
    for (int found = 0; pos > 0; --pos) {
        if (text.at(pos - 1) == QLatin1Char('\n') && ++found == keep) {
            return text.mid(pos);
        }
    }
    return text;
}

} // namespace

LogPanel::LogPanel(QWidget* parent) : QPlainTextEdit(parent) {
    setProperty("role", QStringLiteral("log"));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFont(theme::log_font());
    setFrameShape(QFrame::NoFrame);
}

int LogPanel::line_count() const {
    // Every append ends with a line break, which leaves an empty last block.
    return document()->blockCount() - 1;
}

void LogPanel::append_log(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return;
    }
    QString chunk = trimmed_end(text) + QLatin1Char('\n');
    const int held = line_count();
    const int incoming = static_cast<int>(chunk.count(QLatin1Char('\n')));
    // What stays once the text is in: the trim of 119 lines when 450 are reached (once), then
    // the hard bound. Lines that would go are dropped before anything is laid out.
    int total = held + incoming;
    if (total >= LOG_TRIM_AT) {
        total -= LOG_TRIM_COUNT;
    }
    const int drop = held + incoming - std::min(total, LOG_HARD_LIMIT);
    if (drop >= held) {
        clear_log();
        if (drop > held) {
            chunk = last_lines(chunk, incoming - (drop - held));
        }
    } else if (drop > 0) {
        remove_first_lines(drop);
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(chunk);
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void LogPanel::append_logs(const QStringList& texts) {
    // The end of the joined text: white space there is trimmed anyway.
    qsizetype end = texts.size();
    while (end > 0 && texts.at(end - 1).trimmed().isEmpty()) {
        --end;
    }
    qsizetype start = end;
    qsizetype lines = 0;
    while (start > 0 && lines <= LOG_HARD_LIMIT) {
        --start;
        lines += texts.at(start).count(QLatin1Char('\n')) + 1;
    }
    append_log(texts.mid(start, end - start).join(QLatin1Char('\n')));
}

void LogPanel::clear_log() {
    document()->clear();
}

void LogPanel::remove_first_lines(int count) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
    cursor.removeSelectedText();
}

} // namespace quarnel::ui
