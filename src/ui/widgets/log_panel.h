#pragma once

#include <QPlainTextEdit>

// A job's log: a read-only text box that keeps its length bounded. Each append ends with
// exactly one line break; when the panel then holds 450 lines or more, its first 119 lines
// go (once per append). No append, however large, leaves more than LOG_HARD_LIMIT lines.

namespace quarnel::ui {

inline constexpr int LOG_TRIM_AT = 450;
inline constexpr int LOG_TRIM_COUNT = 119;
inline constexpr int LOG_HARD_LIMIT = 3000;

class LogPanel : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LogPanel(QWidget* parent = nullptr);

    // Appends one text (it may hold several lines); empty or white-space-only texts are
    // ignored.
    void append_log(const QString& text);
    // Appends the texts joined by line breaks, as one append. Of a flood, only the lines that
    // can stay within the bound are joined and laid out.
    void append_logs(const QStringList& texts);
    void clear_log();
    // Lines held: line breaks written so far, less the trimmed ones.
    int line_count() const;

private:
    void remove_first_lines(int count);
};

} // namespace quarnel::ui
