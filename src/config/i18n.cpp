/*
 * Looks up the program's texts by key in the current language, fills in their values and builds
 * the lists of choices. t() searches the tables and fills in numbers, and text() builds on t() to
 * fill in strings. The list methods copy rows of option_lists() into strings of their own, in the
 * tables' order. The language is lang_, set by the constructor and replaced by change_language();
 * texts handed out before a change keep their old language and have to be asked for again.
 */
#include "config/i18n.h"

#include "config/catalogue_rows.h"
#include "config/settings.h"

#include <QRegularExpression>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

using namespace Qt::StringLiterals;

namespace quarnel::config {

namespace {

using detail::IntRow;
using detail::TextRow;
using detail::TextTable;

// The audio lookup falls back to the recommended bitrate rather than the first entry.
constexpr int AUDIO_FALLBACK_KBPS = 128;

// Systems other than macOS and Windows get only the first (processor) entries of the Windows
// list of encoders.
constexpr std::size_t CPU_ENCODER_COUNT = 2;

bool is_english(const QString& lang) {
    return lang == "en"_L1;
}

// The lists of choices read in Korean unless the code is "en", like the window itself when no
// language has been chosen.
Language option_language(const QString& lang) {
    // This leans the other way from language_of, which the catalogue texts use: for a code that is
    // neither "ko" nor "en", the lists are Korean and the texts English.
    return is_english(lang) ? Language::English : Language::Korean;
}

TextOptions text_options(std::span<const TextRow> rows, const QString& lang) {
    const Language language = option_language(lang);
    TextOptions options;
    options.reserve(static_cast<qsizetype>(rows.size()));
    for (const TextRow& row : rows) {
        options.append({row.key.toString(), row.in(language).toString()});
    }
    return options;
}

IntOptions int_options(std::span<const IntRow> rows, const QString& lang) {
    const Language language = option_language(lang);
    IntOptions options;
    options.reserve(static_cast<qsizetype>(rows.size()));
    for (const IntRow& row : rows) {
        options.append({row.key, row.in(language).toString()});
    }
    return options;
}

// The texts of every table: the window's, then the command line's. No key is in both.
std::array<TextTable, 2> text_tables() {
    return {detail::window_texts(), detail::cli_texts()};
}

// The key's text in the language; nothing when no table has the key.
std::optional<QString> catalogue_text(const QString& key, const QString& lang) {
    // The tables are searched in order, so if a key were in both, the window's text would win.
    for (const TextTable& table : text_tables()) {
        if (std::optional<QString> text = table.text(key, lang)) {
            return text;
        }
    }
    return std::nullopt;
}

// What to do to get gifsicle, on each system.
QString gifsicle_how_key(Os os) {
    switch (os) {
    case Os::MacOS:
        return u"gifsicle_how_macos"_s;
    case Os::Windows:
        return u"gifsicle_how_windows"_s;
    case Os::Linux:
        break;
    }
    return u"gifsicle_how_linux"_s;
}

// Replaces "{name}" and "{name:0Nd}" for the names that have a value; everything else in the
// text, including placeholders without a value, is kept as written.
QString fill_placeholders(const QString& text, const TextValues& values) {
    // Static, so the pattern is compiled once. Capture 1 is the name and capture 2 the width,
    // which is there only in the padded form: "{s:02d}" gives "s" and "2".
    static const QRegularExpression placeholder(
        u"\\{([A-Za-z_][A-Za-z0-9_]*)(?::0([1-9][0-9]?)d)?\\}"_s);
    QString out;
    out.reserve(text.size());
    // The end of the last placeholder replaced; the text before it is already in out.
    qsizetype copied = 0;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const auto value = values.constFind(match.captured(1));
        // copied stays where it is, so the next stretch copied, or the tail, takes this
        // placeholder along as written.
        if (value == values.constEnd()) {
            continue;
        }
        out += QStringView(text).sliced(copied, match.capturedStart() - copied);
        const qint64 number = value.value();
        // The magnitude is worked out unsigned, because negating the lowest qint64 as a signed
        // number would overflow.
        QString digits = QString::number(number < 0 ? -static_cast<quint64>(number)
                                                    : static_cast<quint64>(number));
        // The width includes the minus sign. For -5 in "{n:03d}" the digits are "5" and the sign
        // takes one place, so one zero is added and the result is "-05". A number wider than the
        // width is not cut.
        const qsizetype width = match.hasCaptured(2) ? match.captured(2).toInt() : 0;
        const qsizetype sign = number < 0 ? 1 : 0;
        if (digits.size() + sign < width) {
            digits.prepend(QString(width - sign - digits.size(), u'0'));
        }
        // The sign goes on after the zeros, or they would stand before it.
        if (number < 0) {
            digits.prepend(u'-');
        }
        out += digits;
        copied = match.capturedEnd();
    }
    // The rest after the last replacement, or the whole text when nothing was replaced.
    out += QStringView(text).sliced(copied);
    return out;
}

} // namespace

namespace detail {

TextOptions encoders_for_platform(const QString& lang, Os os) {
    switch (os) {
    case Os::MacOS:
        return text_options(option_lists().encoders_macos.rows(), lang);
    case Os::Windows:
        return text_options(option_lists().encoders_windows.rows(), lang);
    case Os::Linux:
        break;
    }
    // Relies on the Windows list having its processor encoders first and at least
    // CPU_ENCODER_COUNT rows; first() must not be asked for more than there are.
    return text_options(option_lists().encoders_windows.rows().first(CPU_ENCODER_COUNT), lang);
}

// Keys come in table order and are not made unique, so a key held by both tables would show up
// twice.
QStringList text_keys() {
    QStringList keys;
    for (const TextTable& table : text_tables()) {
        for (const TextRow& row : table.rows()) {
            keys.append(row.key.toString());
        }
    }
    return keys;
}

} // namespace detail

// An empty code means the language from the settings. Either way the code is checked, and one that
// is not supported gives way to DEFAULT_LANG.
I18n::I18n(const QString& lang) {
    const QString code = lang.isEmpty() ? get_language() : lang;
    lang_ = is_supported_language(code) ? code : QString(DEFAULT_LANG);
}

QString I18n::t(const QString& key, const TextValues& values) const {
    const std::optional<QString> text = catalogue_text(key, lang_);
    // A missing key shows up as itself, so the caller gets a visible word and not an empty text.
    if (!text) {
        return key;
    }
    // Without values the placeholders stay in the text, which text() relies on to fill them
    // afterwards.
    if (values.isEmpty()) {
        return *text;
    }
    return fill_placeholders(*text, values);
}

QString I18n::text(const QString& key, const TextArgs& args) const {
    QString result = t(key);
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        // Each occurrence of the name is replaced, as cli_short_option needs with its two
        // {argument}. The padded form "{name:02d}" is not matched here; only t() handles it.
        result.replace(u'{' + it.key() + u'}', it.value());
    }
    return result;
}

QString I18n::gifsicle_note(Os os) const {
    return text(u"gifsicle_note"_s, {{u"how"_s, t(gifsicle_how_key(os))}});
}

TextOptions I18n::resolutions() const {
    return text_options(detail::option_lists().resolutions.rows(), lang_);
}

TextOptions I18n::goals() const {
    return text_options(detail::option_lists().goals.rows(), lang_);
}

IntOptions I18n::audio() const {
    return int_options(detail::option_lists().audio.rows(), lang_);
}

TextOptions I18n::gif_widths() const {
    return text_options(detail::option_lists().gif_widths.rows(), lang_);
}

IntOptions I18n::gif_colors() const {
    return int_options(detail::option_lists().gif_colors.rows(), lang_);
}

TextOptions I18n::gif_goals() const {
    return text_options(detail::option_lists().gif_goals.rows(), lang_);
}

TextOptions I18n::appearance_modes() const {
    return text_options(detail::option_lists().appearance_modes.rows(), lang_);
}

TextOptions I18n::output_formats() const {
    return text_options(detail::option_lists().output_formats.rows(), lang_);
}

TextOptions I18n::encoders(Os os) const {
    return detail::encoders_for_platform(lang_, os);
}

// Static and made in DEFAULT_LANG, so the labels are the same whichever language is current.
TextOptions I18n::lang_labels() {
    return text_options(detail::option_lists().lang_labels.rows(), QString(DEFAULT_LANG));
}

// The label has to match exactly, so the options must be in the language the label was taken from;
// otherwise the fallback bitrate is returned. Of two equal labels the first counts.
int I18n::int_from_audio_label(const QString& label, const IntOptions& audio_options) {
    for (const auto& [kbps, text] : audio_options) {
        if (text == label) {
            return kbps;
        }
    }
    return AUDIO_FALLBACK_KBPS;
}

void I18n::change_language(const QString& code) {
    // An unsupported code changes neither this object nor the settings, which keeps lang_ a code
    // the program supports.
    if (!is_supported_language(code)) {
        return;
    }
    lang_ = code;
    set_language(code);
}

} // namespace quarnel::config
