/*
 * Writes UTF-8 text to the standard streams and measures text in terminal columns rather than in
 * characters. Width is worked out per code point: the text is split into code points that remember
 * their UTF-16 offset, and each counts as 0, 1 or 2 columns. elide_middle() builds on the same
 * split, so its cuts fall between whole code points.
 */
#include "cli/console.h"

#include <QList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

constexpr int DEFAULT_COLUMNS = 80;

void write_to(FILE* stream, const QString& text) {
    QTextStream out(stream);
    out.setEncoding(QStringConverter::Utf8);
    out << text;
    out.flush();
}

// The ranges of the East Asian Wide and Fullwidth characters that a path or a message of this
// program can hold.
bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// One character of a text and where it starts in the text's UTF-16 units.
struct CodePoint {
    char32_t c;
    qsizetype at;
};

// A surrogate pair becomes one point, so the point after U+1F600 starts two units later. A
// surrogate without its partner is kept as a point of its own.
QList<CodePoint> code_points(const QString& text) {
    QList<CodePoint> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points.append({QChar::surrogateToUcs4(unit, text.at(i + 1)), i});
            ++i;
        } else {
            points.append({unit.unicode(), i});
        }
    }
    return points;
}

int char_width(char32_t c) {
    // The category is looked at before the width ranges because some marks lie inside them:
    // U+3099, a combining mark, is within 0x3041 to 0x33FF and must still count 0.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return 0;
    default:
        return is_wide(c) ? 2 : 1;
    }
}

} // namespace

void write_out(const QString& text) {
    write_to(stdout, text);
}

void write_err(const QString& text) {
    write_to(stderr, text);
}

bool stdout_is_terminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(STDOUT_FILENO) == 1;
#endif
}

int terminal_columns() {
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        // Both edges are inclusive: Left 0 and Right 119 make 120 columns.
        return info.srWindow.Right - info.srWindow.Left + 1;
    }
#else
    winsize size{};
    // Fails when the output is not a terminal; a width of 0 means the terminal does not know its
    // size. Both fall through to COLUMNS.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
#endif
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : DEFAULT_COLUMNS;
}

int display_width(const QString& text) {
    int width = 0;
    for (const CodePoint& point : code_points(text)) {
        width += char_width(point.c);
    }
    return width;
}

// For "abcdefghij" in 6 columns, room is 5: the front takes 5 / 2 = 2 ("ab"), the back takes the
// remaining 3 ("hij"), and the result is "ab…hij".
QString elide_middle(const QString& text, int columns) {
    if (display_width(text) <= columns) {
        return text;
    }
    const QList<CodePoint> points = code_points(text);
    const int room = std::max(columns - 1, 0); // the ellipsis takes one
    // The end of a name (its tag, its number, its extension) tells files apart: it gets the
    // larger half.
    int used = 0;
    qsizetype front = 0;
    while (front < points.size() && used + char_width(points[front].c) <= room / 2) {
        used += char_width(points[front].c);
        ++front;
    }
    qsizetype back = points.size();
    // Counts on from the front's total, so a column the front left free, because a wide character
    // did not fit, goes to the tail. Stopping at front keeps the halves from overlapping.
    while (back > front && used + char_width(points[back - 1].c) <= room) {
        --back;
        used += char_width(points[back].c);
    }
    // Turns point indexes back into UTF-16 offsets, which left() and mid() expect.
    const qsizetype head_end = front < points.size() ? points[front].at : text.size();
    const qsizetype tail_start = back < points.size() ? points[back].at : text.size();
    return text.left(head_end) + u"\u2026"_s + text.mid(tail_start);
}

} // namespace quarnel::cli
