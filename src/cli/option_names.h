#pragma once

#include "common/os.h"
#include "config/i18n.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The names that an option of the command line accepts, each standing for an id of the
// catalogue's lists. Every id has one name that help and messages show ("720p") and may have
// quieter aliases ("720", the id itself). Names are read without regard to case.

namespace quarnel::cli {

class OptionNames {
public:
    void add(const QString& id, const QString& shown, const QStringList& aliases = {});

    // The id for a name as typed; nothing when no name matches.
    std::optional<QString> id_for(const QString& typed) const;
    // The shown name of an id (the id itself when it has none).
    QString shown_for(const QString& id) const;
    // "original, 480p, 720p, 1080p": the shown names in the catalogue's order.
    QString shown_list() const;

private:
    struct Entry {
        QString id;
        QString shown;
        QStringList aliases;
    };
    QList<Entry> entries_;
};

// One list per option, from the catalogue, so that the command line offers what the pages
// offer.
OptionNames resolution_names(const config::I18n& i18n);
OptionNames video_goal_names(const config::I18n& i18n);
OptionNames encoder_names(const config::I18n& i18n, Os os = current_os());
OptionNames format_names(const config::I18n& i18n);
OptionNames audio_names(const config::I18n& i18n);
OptionNames gif_width_names(const config::I18n& i18n);
OptionNames gif_colour_names(const config::I18n& i18n);
OptionNames gif_goal_names(const config::I18n& i18n);
OptionNames language_names();

} // namespace quarnel::cli
