#pragma once

#include "cli/command_kind.h"

// "video": a video made smaller, as the video page makes it.

namespace quarnel::cli {

class VideoCommand : public CommandKind {
public:
    QLatin1StringView word() const override { return QLatin1StringView("video"); }
    QString summary(const config::I18n& i18n) const override;
    QString about(const config::I18n& i18n) const override;
    QList<QCommandLineOption> options(const config::I18n& i18n) const override;
    Reading recipe(const QCommandLineParser& parser, const config::I18n& i18n) const override;
};

} // namespace quarnel::cli
