/*
 * Finds the icon file, has its pictures made by a job, and puts the results on the header label
 * and the window. start comes first: it sets the path that apply_icon depends on and sets the job
 * going. Each method catches its own exceptions, so a failed header picture does not keep the
 * window from getting its icon.
 */
#include "ui/window/window_icons.h"

#include "ui/desktop/resource_location.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace quarnel::ui {

void WindowIcons::start(qreal device_pixel_ratio) {
    try {
        icon_path_ = app_icon_path();
        if (icon_path_) {
            // The size is in device pixels: at a ratio of 1.5, 40 becomes 60.
            pictures_.start(*icon_path_, qRound(HEADER_ICON_SIZE * device_pixel_ratio));
        }
    } catch (...) {
        // No icon then: the window shows none.
    }
}

void WindowIcons::load_header_icon(QLabel* label, qreal device_pixel_ratio) {
    try {
        const IconPictures* pictures = pictures_.take();
        if (pictures == nullptr || pictures->header.isNull()) {
            return;
        }
        // QPixmap belongs to the GUI thread, so the QImage is converted here and not on the
        // worker.
        QPixmap pixmap = QPixmap::fromImage(pictures->header);
        if (pixmap.isNull()) {
            return;
        }
        // Needs the ratio given to start: 60 pixels at 1.5 fill the label's 40, but at 1 they
        // would overflow it.
        pixmap.setDevicePixelRatio(device_pixel_ratio);
        header_icon_img_ = pixmap;
        label->setPixmap(pixmap);
        label->show();
    } catch (...) {
        // Without a header icon the title stands alone.
    }
}

void WindowIcons::apply_icon(QWidget* window) {
    try {
        if (!icon_path_) {
            return;
        }
        const QString& path = *icon_path_;
        QIcon icon;
        if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
            if (const IconPictures* pictures = pictures_.take()) {
                for (const QImage& size : pictures->window_sizes) {
                    icon.addPixmap(QPixmap::fromImage(size));
                }
            }
        } else {
            icon = QIcon(path);
        }
        // A QIcon made from a path is not null even when the file cannot be read, so a 32-pixel
        // picture is requested as proof.
        if (!icon.isNull() && !icon.pixmap(32).isNull()) {
            icon_ref_ = icon;
            window->setWindowIcon(icon);
            QApplication::setWindowIcon(icon);
            return;
        }
        // One more try, for this window only, with the file as it is.
        const QIcon plain(path);
        if (!plain.isNull()) {
            window->setWindowIcon(plain);
        }
    } catch (...) {
        // The window keeps the platform's default icon.
    }
}

} // namespace quarnel::ui
