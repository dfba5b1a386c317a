#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The frame and the cards every page is built of: a scrolling body of cards above the job
// footer; the file card (title, path, Browse); the output card (title, path, the result's frame
// size and predicted size, an optional tip, "Show in folder").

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
    // Its layout is a grid: row 1 holds the path, and the list of files in its place.
    QFrame* card;
};

// browse_inset: the Browse button's extra margin left and right in its row.
FileCard add_file_card(QVBoxLayout* column, int browse_inset);

struct OutputCard {
    QLabel* title;
    PathLabel* path;
    QLabel* frame;    // the result's frame size; hidden until known
    QLabel* estimate; // the result's size before Export; hidden while there is none
    QLabel* tip;      // nullptr unless asked for
    QPushButton* show_folder;
};

OutputCard add_output_card(QVBoxLayout* column, bool with_tip);

} // namespace quarnel::ui
