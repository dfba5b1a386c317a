/*
 * Translates between the names typed on the command line and the ids of the catalogue's lists.
 * Each builder function walks one catalogue list in order and adds an entry per id, leaving the
 * catalogue's label out. id_for() then goes from a typed name to an id, while shown_for() and
 * shown_list() supply the names for help and messages.
 */
#include "cli/option_names.h"

#include "engine/options/gif_width.h"
#include "engine/options/resolution.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

// Every entry of a text list under its id.
OptionNames ids_of(const config::TextOptions& options) {
    // The id serves as its own shown name, so no alias is needed for it.
    OptionNames names;
    for (const auto& [id, label] : options) {
        names.add(id, id);
    }
    return names;
}

} // namespace

void OptionNames::add(const QString& id, const QString& shown, const QStringList& aliases) {
    entries_.append({id, shown, aliases});
}

// Spaces around the typed name are ignored, and the first entry that matches wins. The id is not
// compared by itself: it is accepted only where a builder made it the shown name or an alias.
std::optional<QString> OptionNames::id_for(const QString& typed) const {
    const QString wanted = typed.trimmed();
    for (const Entry& entry : entries_) {
        const auto matches = [&](const QString& name) {
            return name.compare(wanted, Qt::CaseInsensitive) == 0;
        };
        if (matches(entry.shown) ||
            std::any_of(entry.aliases.begin(), entry.aliases.end(), matches)) {
            return entry.id;
        }
    }
    return std::nullopt;
}

QString OptionNames::shown_for(const QString& id) const {
    for (const Entry& entry : entries_) {
        // Unlike typed names, ids are compared exactly, case included.
        if (entry.id == id) {
            return entry.shown;
        }
    }
    return id;
}

QString OptionNames::shown_list() const {
    QStringList shown;
    for (const Entry& entry : entries_) {
        shown.append(entry.shown);
    }
    return shown.join(u", "_s);
}

OptionNames resolution_names(const config::I18n& i18n) {
    OptionNames names;
    for (const auto& [id, label] : i18n.resolutions()) {
        // Shown as output names tag it ("720p"); "original" has no tag and shows its id.
        const QString tag =
            engine::resolution_tag(engine::choice_or(id, engine::Resolution::Original));
        // The id stays accepted as an alias because the tag may have taken its place as the shown
        // name.
        names.add(id, tag.isEmpty() ? id : tag, {id});
    }
    return names;
}

OptionNames video_goal_names(const config::I18n& i18n) {
    return ids_of(i18n.goals());
}

OptionNames encoder_names(const config::I18n& i18n, Os os) {
    return ids_of(i18n.encoders(os));
}

OptionNames format_names(const config::I18n& i18n) {
    return ids_of(i18n.output_formats());
}

OptionNames audio_names(const config::I18n& i18n) {
    OptionNames names;
    for (const auto& [kbps, label] : i18n.audio()) {
        const QString number = QString::number(kbps);
        // A rate of 192 is shown as "192" and can also be typed as "192k" or "192kbps". The id
        // stays plain digits, so it can be read back as a number.
        names.add(number, number, {number + u'k', number + u"kbps"_s});
    }
    return names;
}

OptionNames gif_width_names(const config::I18n& i18n) {
    OptionNames names;
    for (const auto& [id, label] : i18n.gif_widths()) {
        const QString pixels =
            QString::number(engine::width_px(engine::choice_or(id, engine::GifWidth::W480)));
        // A width of 480 pixels is shown as "480" and can also be typed as "480px" or as its
        // catalogue id.
        names.add(id, pixels, {id, pixels + u"px"_s});
    }
    return names;
}

OptionNames gif_colour_names(const config::I18n& i18n) {
    OptionNames names;
    for (const auto& [colours, label] : i18n.gif_colors()) {
        // The id must be plain digits, because OptionReader::number_choice() converts it with
        // toInt().
        names.add(QString::number(colours), QString::number(colours));
    }
    return names;
}

OptionNames gif_goal_names(const config::I18n& i18n) {
    return ids_of(i18n.gif_goals());
}

OptionNames language_names() {
    return ids_of(config::I18n::lang_labels());
}

} // namespace quarnel::cli
