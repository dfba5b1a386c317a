#pragma once

#include "ui/look/icon_pictures.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

// The window's pictures of the icon file: the header picture and the window icon. They are made
// on a worker while the window builds its widgets. A failure anywhere leaves the header without
// a picture and the window with the platform's icon; none gets out.

namespace quarnel::ui {

inline constexpr int HEADER_ICON_SIZE = 40;

class WindowIcons {
public:
    // Starts making the pictures, the header one for this device pixel ratio.
    void start(qreal device_pixel_ratio);
    // Shows the header picture in the label.
    void load_header_icon(QLabel* label, qreal device_pixel_ratio);
    // Gives the window (and the application) its icon.
    void apply_icon(QWidget* window);

private:
    std::optional<QString> icon_path_;
    IconPicturesJob pictures_;
    // Held for as long as they are shown.
    std::optional<QPixmap> header_icon_img_;
    std::optional<QIcon> icon_ref_;
};

} // namespace quarnel::ui
