/*
 * Places a result beside its input or in the output folder, and gives the answers of a recipe that
 * refuses nothing, for kinds that do not override them.
 */
#include "queue/recipe.h"

#include <QDir>
#include <QFileInfo>

namespace quarnel::queue {

QString Recipe::output_path_for(const QString& input) const {
    const QString beside = output_beside(input);
    if (!output_folder) {
        return beside;
    }
    // Only the folder changes: /a/clip.mp4 with the folder /out becomes /out/clip.mp4. Inputs from
    // different folders can so share a path.
    return QDir(*output_folder).filePath(QFileInfo(beside).fileName());
}

std::optional<Refusal> Recipe::refusal(const std::optional<engine::MediaFacts>& facts) const {
    Q_UNUSED(facts);
    return std::nullopt;
}

QString Recipe::refusal_text(Refusal refusal, const FileRow& row, const config::I18n& texts) const {
    Q_UNUSED(refusal);
    Q_UNUSED(row);
    Q_UNUSED(texts);
    return {};
}

const char* Recipe::blamed_option(Refusal refusal) const {
    Q_UNUSED(refusal);
    return nullptr;
}

std::optional<QString> Recipe::run_refusal(const config::I18n& texts) const {
    Q_UNUSED(texts);
    return std::nullopt;
}

} // namespace quarnel::queue
