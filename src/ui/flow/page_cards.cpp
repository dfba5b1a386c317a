#include "ui/flow/page_cards.h"

#include "ui/flow/job_footer.h"
#include "ui/look/theme.h"
#include "ui/widgets/path_label.h"
#include "ui/widgets/styled_widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

constexpr int BROWSE_HEIGHT = 40;

// No margins here: each part brings its own, so that a hidden part takes its spacing with it.
QGridLayout* card_grid(QFrame* card) {
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    return grid;
}

QLabel* card_title(QFrame* card, QGridLayout* grid) {
    QLabel* title = make_label(card, "primary", theme::font(14, QStringLiteral("bold")));
    title->setContentsMargins(16, 12, 16, 4);
    grid->addWidget(title, 0, 0, Qt::AlignLeft);
    return title;
}

// Role and font are set by hand because a PathLabel does not come from make_label().
PathLabel* card_path(QFrame* card, QGridLayout* grid, int bottom) {
    auto* path = new PathLabel(card);
    path->setProperty("role", QStringLiteral("muted"));
    theme::apply_font(path, theme::font(13));
    path->setContentsMargins(16, 0, 16, bottom);
    grid->addWidget(path, 1, 0);
    return path;
}

} // namespace

// `page` must not have a layout yet, as Qt does not replace an existing one.
PageFrame build_page_frame(QWidget* page, bool weighted_log) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);

    QVBoxLayout* column = nullptr;
    // The call also fills in `column`, which is null until then.
    grid->addWidget(make_scroll_body(page, &column), 0, 0);
    // All spare height goes to the scrolling part, which keeps the footer at the bottom.
    grid->setRowStretch(0, 1);

    auto* footer = new JobFooter(page, weighted_log);
    auto* footer_holder = new QVBoxLayout;
    footer_holder->setContentsMargins(0, 8, 0, 0);
    footer_holder->addWidget(footer);
    grid->addLayout(footer_holder, 1, 0);
    return {column, footer};
}

FileCard add_file_card(QVBoxLayout* column, int browse_inset) {
    QFrame* card = make_card(column->parentWidget());
    QGridLayout* grid = card_grid(card);
    // The button stays null for a moment because its parent, the row below, does not exist yet.
    FileCard parts{card_title(card, grid), card_path(card, grid, 8), nullptr, card};

    auto* row = new QWidget(card);
    auto* row_layout = new QGridLayout(row);
    // The inset is added on both sides: 20 gives margins of 32 and makes the button 40 narrower.
    row_layout->setContentsMargins(12 + browse_inset, 0, 12 + browse_inset, 12);
    parts.browse = make_accent_button(row, BROWSE_HEIGHT);
    row_layout->addWidget(parts.browse, 0, 0);
    grid->addWidget(row, 2, 0);

    column->addWidget(card);
    return parts;
}

// Without a tip, `tip` stays null in the result, so a caller has to know what it asked for.
OutputCard add_output_card(QVBoxLayout* column, bool with_tip) {
    QFrame* card = make_card(column->parentWidget());
    QGridLayout* grid = card_grid(card);
    // A tip sits close under the path; without one the path keeps more room below.
    OutputCard parts{card_title(card, grid),
                     card_path(card, grid, with_tip ? 8 : 12),
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr};
    int next_row = 2;
    parts.frame = make_label(card, "muted", theme::font(12));
    parts.frame->setWordWrap(true);
    parts.frame->setContentsMargins(16, 0, 16, 8);
    // Hidden until the page has something to say; a hidden widget takes no room in the grid.
    parts.frame->hide();
    grid->addWidget(parts.frame, next_row++, 0);
    parts.estimate = make_label(card, "muted", theme::font(12));
    parts.estimate->setWordWrap(true);
    parts.estimate->setContentsMargins(16, 0, 16, 8);
    parts.estimate->hide();
    grid->addWidget(parts.estimate, next_row++, 0);
    if (with_tip) {
        parts.tip = make_label(card, "muted", theme::font(11));
        parts.tip->setWordWrap(true);
        parts.tip->setContentsMargins(16, 0, 16, 12);
        grid->addWidget(parts.tip, next_row++, 0);
    }

    parts.show_folder = new QPushButton(card);
    parts.show_folder->setObjectName(QStringLiteral("show_folder_btn"));
    parts.show_folder->setProperty("role", QStringLiteral("link"));
    theme::apply_font(parts.show_folder, theme::font(12));
    parts.show_folder->setCursor(Qt::PointingHandCursor);
    parts.show_folder->hide();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 16, 10);
    row->addWidget(parts.show_folder);
    // Takes the rest of the width, so the button stays at the left and only as wide as its text
    // needs.
    row->addStretch(1);
    grid->addLayout(row, next_row, 0);

    column->addWidget(card);
    return parts;
}

} // namespace quarnel::ui
