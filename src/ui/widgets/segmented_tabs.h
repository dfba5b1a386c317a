#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QButtonGroup;
class QPushButton;
class QStackedWidget;

// A tab view whose pages are registered under their visible names, with a segmented selector
// above them: one button per page, each styled on its own.

namespace quarnel::ui {

class SegmentedTabs : public QFrame {
    Q_OBJECT

public:
    explicit SegmentedTabs(QWidget* parent = nullptr);

    // Registers the page under a name; the tab view takes the page over.
    void add_page(const QString& name, QWidget* page);
    // Gives the page registered under old_name a new name; its contents stay.
    void rename(const QString& old_name, const QString& new_name);
    // The name of the page on screen (empty while there is none).
    QString selected_name() const;
    // Shows the page with that name; an unknown name changes nothing. Emits nothing.
    void select(const QString& name);
    QList<QPushButton*> segment_buttons() const;

Q_SIGNALS:
    // The user picked a page with the selector.
    void tab_changed();

private:
    int index_of(const QString& name) const;
    void show_index(int index);

    QFrame* selector_;
    QButtonGroup* group_;
    QStackedWidget* stack_;
    QList<QPushButton*> segments_;
    QStringList names_;
};

} // namespace quarnel::ui
