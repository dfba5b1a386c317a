#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What a drop onto a page means: the one local file it brings, or why it is refused.

namespace quarnel::ui {

struct DropDecision {
    std::optional<QString> path;
    QString reason_key; // the catalogue key of the reason, when refused
};

DropDecision decide_drop(const QList<QUrl>& urls, bool busy);

} // namespace quarnel::ui
