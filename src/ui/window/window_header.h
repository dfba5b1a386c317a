#pragma once

#include "config/i18n.h"

#include <QWidget>

class QLabel;

// The top of the window: the icon and the product name, a line about what the program does, and
// the language and appearance selectors, which report the ids the user picks.

namespace quarnel::ui {

class ChoiceBox;

class WindowHeader : public QWidget {
    Q_OBJECT

public:
    explicit WindowHeader(QWidget* parent);

    // The label that shows the header icon; hidden until it has a picture.
    QLabel* icon_label() const { return icon_label_; }
    // The selectors in the order the keyboard's Tab visits them.
    QList<QWidget*> focus_chain() const;
    // Texts and the selectors' entries in the current language, showing these choices.
    void apply_language(const config::I18n& tr, const QString& appearance_id);

Q_SIGNALS:
    void language_picked(const QString& code);
    void appearance_picked(const QString& mode);

private:
    QLabel* icon_label_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* language_label_;
    ChoiceBox* language_box_;
    QLabel* appearance_label_;
    ChoiceBox* appearance_box_;
};

} // namespace quarnel::ui
