#include "ui/widgets/path_label.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <QToolTip>

namespace quarnel::ui {

namespace detail {

namespace {

// Characters (grapheme clusters) between break opportunities inside one name.
constexpr int LONG_NAME_RUN = 32;
constexpr QChar ZERO_WIDTH_SPACE{0x200B};

} // namespace

QString wrapping_path_tooltip(const QString& path) {
    QString html;
    int run = 0;
    qsizetype start = 0;
    // Breaks fall between grapheme clusters, so an accent never parts from its letter.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, path);
    for (qsizetype end = clusters.toNextBoundary(); end != -1; end = clusters.toNextBoundary()) {
        const QString cluster = path.mid(start, end - start);
        start = end;
        html += cluster.toHtmlEscaped();
        const bool separator = cluster == QLatin1String("/") || cluster == QLatin1String("\\");
        if (separator || ++run == LONG_NAME_RUN) {
            html += ZERO_WIDTH_SPACE;
            run = 0;
        }
    }
    // A plain-text tip stays one line until it is wider than the screen; rich text wraps at a
    // reading width. pre-wrap keeps every space as it is.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + html + QStringLiteral("</p>");
}

} // namespace detail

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

void PathLabel::set_clickable(bool clickable) {
    clickable_ = clickable;
    if (!clickable_) {
        unsetCursor();
    }
}

void PathLabel::set_path(const QString& path) {
    path_ = path;
    copy_->setEnabled(true);
    if (clickable_) {
        setCursor(Qt::PointingHandCursor);
    }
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

bool PathLabel::event(QEvent* event) {
    // The tooltip property keeps the plain path (it is also what screen readers announce);
    // only the tip on screen is the wrapping form.
    if (event->type() == QEvent::ToolTip && !path_.isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
                           detail::wrapping_path_tooltip(QDir::toNativeSeparators(path_)), this,
                           QRect(), toolTipDuration());
        return true;
    }
    return QLabel::event(event);
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!path_.isEmpty()) {
        elide();
    }
}

void PathLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (clickable_ && event->button() == Qt::LeftButton && !path_.isEmpty() &&
        rect().contains(event->pos())) {
        Q_EMIT clicked();
    }
}

void PathLabel::elide() {
    const int room = std::max(0, contentsRect().width());
    setText(fontMetrics().elidedText(QDir::toNativeSeparators(path_), Qt::ElideMiddle, room));
}

} // namespace quarnel::ui
