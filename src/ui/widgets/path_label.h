#pragma once

#include <QLabel>

class QAction;

// A label for a file path or for a hint in its place. A path stays on one line, shortened in
// the middle to the width the layout gives it, with the whole path as its tooltip, so a long
// name never widens the window; a hint wraps. The tooltip shows the path wrapped after its
// separators (and inside very long names), so it never runs off the screen.

namespace quarnel::ui {

class PathLabel : public QLabel {
    Q_OBJECT

public:
    explicit PathLabel(QWidget* parent = nullptr);

    // The text of the context menu's action that copies the whole path.
    void set_copy_text(const QString& text);
    // Whether a click on the path means something (the label then shows a pointing hand and
    // reports clicks); it does by default.
    void set_clickable(bool clickable);

    void set_path(const QString& path);
    void set_message(const QString& text);
    // The path shown, whole; empty while a hint is shown.
    const QString& path() const { return path_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // A click on the label while it shows a path.
    void clicked();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void elide();

    QString path_;
    QAction* copy_;
    bool clickable_ = true;
};

namespace detail {

// The path as tooltip rich text that can wrap: escaped, with a zero-width space (a line-break
// opportunity that shows nothing) after every separator and at intervals inside long names.
QString wrapping_path_tooltip(const QString& path);

} // namespace detail

} // namespace quarnel::ui
