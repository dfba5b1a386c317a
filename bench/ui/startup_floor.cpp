// The floor for the start-up benchmark: a bare Qt window with about as many widgets as the
// real one (labels, combo boxes, buttons, a slider, entries, progress bars, text boxes), in
// Qt's default style, without any of the program's own work.

#include "shown_report.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Returns one page whose parent owns it. A scroll area holds a body with the labels, combo boxes,
// slider and entries; the Export button, progress bar, status label and text box stay outside it.
// With combos = 5 the body gets 4 + 1 + 5 * 2 + 1 + 2 = 18 direct children.
QWidget* page(QWidget* parent, int combos) {
    auto* widget = new QWidget(parent);
    auto* column = new QVBoxLayout(widget);
    auto* scroll = new QScrollArea(widget);
    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto* body = new QWidget;
    auto* body_column = new QVBoxLayout(body);
    for (int i = 0; i < 4; ++i) {
        body_column->addWidget(new QLabel(QStringLiteral("Label %1").arg(i), body));
    }
    body_column->addWidget(new QPushButton(QStringLiteral("Choose file"), body));
    for (int i = 0; i < combos; ++i) {
        body_column->addWidget(new QLabel(QStringLiteral("Option %1").arg(i), body));
        auto* box = new QComboBox(body);
        box->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
        body_column->addWidget(box);
    }
    body_column->addWidget(new QSlider(Qt::Horizontal, body));
    body_column->addWidget(new QLineEdit(body));
    body_column->addWidget(new QLineEdit(body));
    scroll->setWidget(body);
    // Lets the body follow the width of the viewport instead of keeping its own size.
    scroll->setWidgetResizable(true);
    column->addWidget(scroll);
    column->addWidget(new QPushButton(QStringLiteral("Export"), widget));
    column->addWidget(new QProgressBar(widget));
    column->addWidget(new QLabel(QStringLiteral("Ready"), widget));
    column->addWidget(new QPlainTextEdit(widget));
    return widget;
}

} // namespace

int main(int argc, char* argv[]) {
    // Must exist before the first widget, and outlives the window because it is declared first.
    QApplication app(argc, argv);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Title"), &window));
    column->addWidget(new QLabel(QStringLiteral("Subtitle"), &window));
    for (int i = 0; i < 2; ++i) {
        column->addWidget(new QComboBox(&window));
        column->addWidget(new QPushButton(QStringLiteral("Tab %1").arg(i), &window));
    }
    auto* pages = new QWidget(&window);
    auto* row = new QVBoxLayout(pages);
    row->addWidget(page(pages, 5));
    auto* second = page(pages, 3);
    row->addWidget(second);
    // Hidden explicitly, so showing the window leaves it hidden: its widgets are built but not
    // painted.
    second->hide();
    column->addWidget(pages);
    column->addWidget(new QPushButton(QStringLiteral("Support"), &window));
    column->addWidget(new QLabel(QStringLiteral("Notice"), &window));
    window.resize(600, 820);
    // Installed before show(), so that the first expose event cannot pass unseen; the report then
    // quits the loop started by exec().
    bench::report_when_shown(window);
    window.show();
    return QApplication::exec();
}
