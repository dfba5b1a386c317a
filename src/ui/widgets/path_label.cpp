#include "ui/widgets/path_label.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QResizeEvent>

namespace quarnel::ui {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent), copy_(new QAction(this)) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    copy_->setEnabled(false);
    addAction(copy_);
    connect(copy_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(path_)); });
}

void PathLabel::set_copy_text(const QString& text) {
    copy_->setText(text);
}

void PathLabel::set_path(const QString& path) {
    path_ = path;
    copy_->setEnabled(true);
    setCursor(Qt::PointingHandCursor);
    setWordWrap(false);
    setToolTip(QDir::toNativeSeparators(path));
    elide();
}

void PathLabel::set_message(const QString& text) {
    path_.clear();
    copy_->setEnabled(false);
    unsetCursor();
    setToolTip(QString());
    setWordWrap(true);
    setText(text);
}

QSize PathLabel::minimumSizeHint() const {
    const QSize hint = QLabel::minimumSizeHint();
    return {0, hint.height()};
}

QSize PathLabel::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    return {std::min(hint.width(), 240), hint.height()};
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!path_.isEmpty()) {
        elide();
    }
}

void PathLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !path_.isEmpty() && rect().contains(event->pos())) {
        Q_EMIT clicked();
    }
}

void PathLabel::elide() {
    const int room = std::max(0, contentsRect().width());
    setText(fontMetrics().elidedText(QDir::toNativeSeparators(path_), Qt::ElideMiddle, room));
}

} // namespace quarnel::ui
