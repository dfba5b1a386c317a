#pragma once

#include "config/i18n.h"
#include "queue/file_list.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The file card's list when a page holds more than one file: a row per file with its name, its
// length and its state, a button that takes a row out while it is not running, a note on how the
// settings apply, and "Clear list". The page's queue owns the files; the list only shows them.

namespace quarnel::ui {

class QueueList : public QWidget {
    Q_OBJECT

public:
    explicit QueueList(QWidget* parent);

    // Brings the rows in line with the files, in the current language; running: a run of the
    // list is under way (the list cannot be cleared then). True when rows came or went.
    bool show_queue(const queue::FileList& files, const config::I18n& tr, bool running);
    // The row buttons and "Clear list", in the order the keyboard's Tab visits them.
    QList<QWidget*> controls() const;

Q_SIGNALS:
    void remove_requested(quint64 id);
    void clear_requested();

private:
    struct RowWidgets {
        QWidget* row;
        QLabel* name;
        QLabel* length;
        QLabel* state;
        QPushButton* remove;
    };

    RowWidgets make_row(const queue::FileRow& row);
    void fill_row(const RowWidgets& widgets, const queue::FileRow& row, const config::I18n& tr);
    void fit_height();

    QScrollArea* area_;
    QWidget* body_;
    QVBoxLayout* rows_layout_;
    QLabel* note_;
    QPushButton* clear_;
    QList<quint64> order_;
    QHash<quint64, RowWidgets> rows_;
};

// The text of a row's state: "Waiting", "Converting 45%", "Done · 1.6 MB → 280 KB (−82 %)",
// "Failed · <first line of the message>", "Stopped".
QString row_state_text(const queue::FileRow& row, const config::I18n& tr);

} // namespace quarnel::ui
