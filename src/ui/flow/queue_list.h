#pragma once

#include "config/i18n.h"
#include "queue/file_list.h"
#include "ui/flow/size_forecast.h"

#include <QHash>
#include <QWidget>

#include <functional>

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

    // The picture the options make of a file's picture.
    using FrameOf = std::function<engine::FrameSize(const engine::FrameSize&)>;
    // What is known of a file's size before Export.
    using ForecastOf = std::function<Forecast(const queue::FileRow&)>;

    // Brings the rows in line with the files, in the current language; running: a run of the
    // list is under way (the list cannot be cleared then); frame_of: the result's picture for a
    // file's, for the rows that name it; forecast_of: the size of each file Export would convert,
    // for its row and the sum under the list. True when rows came or went.
    bool show_queue(const queue::FileList& files, const config::I18n& tr, bool running,
                    const FrameOf& frame_of = {}, const ForecastOf& forecast_of = {});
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
    void fill_row(const RowWidgets& widgets, const queue::FileRow& row, const config::I18n& tr,
                  const FrameOf& frame_of, const std::optional<Forecast>& forecast);
    void fit_height();

    QScrollArea* area_;
    QWidget* body_;
    QVBoxLayout* rows_layout_;
    QLabel* sum_;
    QLabel* note_;
    QPushButton* clear_;
    QList<quint64> order_;
    QHash<quint64, RowWidgets> rows_;
};

// How a row's state looks: its text, its tooltip, and whether it is in the warning colour. A
// waiting file the options would enlarge, or one its probe could not read, says so before the
// run; one with a size before Export shows it.
struct RowLook {
    QString text;
    QString tooltip;
    bool warning = false;
};
RowLook row_look(const queue::FileRow& row, const config::I18n& tr,
                 const QueueList::FrameOf& frame_of,
                 const std::optional<Forecast>& forecast = std::nullopt);
// Whether Export would convert the row: it waits, or a stop cut it short.
bool row_to_convert(const queue::FileRow& row);

// The text of a row's state: "Waiting", "Converting 45%", "Done · 1.6 MB → 280 KB (−82 %)",
// "Failed · <first line of the message>", "Stopped".
QString row_state_text(const queue::FileRow& row, const config::I18n& tr);

} // namespace quarnel::ui
