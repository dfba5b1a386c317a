#pragma once

class QDropEvent;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The frame and the cards both pages are built of: a scrolling body of cards above the job
// footer; the file card (title, path, Browse); a card of labelled options; the output card
// (title, path, "Show in folder").

namespace quarnel::ui {

class JobFooter;
class PathLabel;

struct PageFrame {
    QVBoxLayout* column; // the body's column, for the cards
    JobFooter* footer;
};

// Lays the page out: row 0 the scrolling body (spare space), row 1 the footer. Cards go into
// the column; the caller ends it with a stretch.
PageFrame build_page_frame(QWidget* page, bool weighted_log);

struct FileCard {
    QLabel* title;
    PathLabel* path;
    QPushButton* browse;
};

// browse_inset: the Browse button's extra margin left and right in its row.
FileCard add_file_card(QVBoxLayout* column, int browse_inset);

// A card whose grid has labels in column 0 and controls in column 1 (which takes the width).
QGridLayout* add_options_card(QVBoxLayout* column);
// One labelled row of the options card; returns the label.
QLabel* add_option_row(QGridLayout* grid, int row, QWidget* control);

struct OutputCard {
    QGridLayout* grid; // rows 0 and 1 hold title and path; further rows are the caller's
    QLabel* title;
    PathLabel* path;
    QPushButton* show_folder;
};

// path_bottom: the margin below the path; the "Show in folder" row goes last, in show_row.
OutputCard add_output_card(QVBoxLayout* column, int path_bottom, int show_row);

} // namespace quarnel::ui
