#pragma once

#include "support/env_guard.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// Points HOME at a fresh temporary folder and APPDATA at a folder below it that does not exist
// yet, for the life of the object, so that no test reads or writes the real user's settings.
class TempHome {
public:
    TempHome()
        : home_guard_("HOME", dir_.path().toUtf8()),
          appdata_guard_("APPDATA",
                         QDir(dir_.path()).filePath(QStringLiteral("AppData")).toUtf8()) {}

    bool is_valid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString appdata() const { return QDir(dir_.path()).filePath(QStringLiteral("AppData")); }

private:
    QTemporaryDir dir_;
    EnvGuard home_guard_;
    EnvGuard appdata_guard_;
};
