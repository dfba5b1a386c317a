#pragma once

#include "common/os.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

// The interface's texts in Korean and English, and every list of choices the interface offers.
//
// An option list is an ordered list of (identifier, label) pairs in one language. The lookups
// never fail: an unknown label or identifier gives the list's first entry (the audio lookup
// gives 128 instead).

namespace quarnel::config {

using TextOptions = QList<std::pair<QString, QString>>;
using IntOptions = QList<std::pair<int, QString>>;
// Named integer values for the placeholders of a text, e.g. {{u"fps"_s, 15}}.
using TextValues = QMap<QString, qint64>;
// Named texts for the placeholders of a text, e.g. {{u"path"_s, path}}.
using TextArgs = QMap<QString, QString>;

namespace detail {

// The encoder choices of one operating system; English labels for "en", Korean otherwise.
TextOptions encoders_for_platform(const QString& lang, Os os);
// Every text key of the catalogue, in table order.
QStringList text_keys();

template <typename Id>
Id id_from_label(const QString& label, const QList<std::pair<Id, QString>>& options) {
    for (const auto& [id, text] : options) {
        if (text == label) {
            return id;
        }
    }
    return options.isEmpty() ? Id{} : options.first().first;
}

template <typename Id>
QString label_from_id(const Id& wanted, const QList<std::pair<Id, QString>>& options) {
    for (const auto& [id, text] : options) {
        if (id == wanted) {
            return text;
        }
    }
    return options.isEmpty() ? QString() : options.first().second;
}

} // namespace detail

class I18n {
public:
    // An empty code takes the stored language; anything but "ko" or "en" becomes "ko".
    explicit I18n(const QString& lang = QString());

    // The current language, "ko" or "en".
    const QString& lang() const noexcept { return lang_; }

    // The text for the key in the current language (the key itself when it is unknown).
    // Placeholders "{name}" are replaced by the value in decimal, "{name:02d}" by the value
    // zero-padded to two digits; placeholders without a value stay as written.
    QString t(const QString& key, const TextValues& values = {}) const;
    // The text for the key with each "{name}" replaced by the text given for it, as written
    // (no formatting); placeholders without a value stay.
    QString text(const QString& key, const TextArgs& args) const;

    // Why the "smallest" GIF goal cannot run without gifsicle, and how to get it on that system.
    QString gifsicle_note(Os os = current_os()) const;

    TextOptions resolutions() const;
    TextOptions goals() const;
    IntOptions audio() const;
    TextOptions gif_widths() const;
    IntOptions gif_colors() const;
    TextOptions gif_goals() const;
    TextOptions appearance_modes() const;
    TextOptions output_formats() const;
    TextOptions encoders(Os os = current_os()) const;
    // The two languages, each named in itself, whatever the current language.
    static TextOptions lang_labels();

    // Lookups compare exactly and do not depend on the current language: callers pass the list
    // in the language in which the label was shown.
    static QString id_from_label(const QString& label, const TextOptions& options) {
        return detail::id_from_label(label, options);
    }
    static int id_from_label(const QString& label, const IntOptions& options) {
        return detail::id_from_label(label, options);
    }
    static QString label_from_id(const QString& id, const TextOptions& options) {
        return detail::label_from_id(id, options);
    }
    static QString label_from_id(int id, const IntOptions& options) {
        return detail::label_from_id(id, options);
    }
    // The bitrate of the entry with that label; 128 (the recommended one) when none matches.
    static int int_from_audio_label(const QString& label, const IntOptions& audio_options);

    // For "ko" or "en": switches the language, then stores it (set_language's SettingsError
    // propagates, with the switch already made). Any other code changes and stores nothing.
    void change_language(const QString& code);

private:
    QString lang_;
};

} // namespace quarnel::config
