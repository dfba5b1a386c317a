#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <future>
#include <optional>

// The pictures the window makes of its icon file: the header picture and the window icon's
// sizes, all from one decoding and one matte removal. The work runs on a worker thread while
// the window builds its widgets (QImage needs no GUI thread).

namespace quarnel::ui {

struct IconPictures {
    QImage header;              // header_side x header_side
    QList<QImage> window_sizes; // 16 to 256 pixels
};

// The pictures for an icon file; empty pictures when the file cannot be decoded.
IconPictures make_icon_pictures(const QString& path, int header_side);

class IconPicturesJob {
public:
    // Starts the work; where no worker can be had, the work is done on the first take().
    void start(const QString& path, int header_side);
    // The pictures, waiting for the worker if it is not done yet; nothing before start().
    const IconPictures* take();

private:
    QString path_;
    int header_side_ = 0;
    std::future<IconPictures> job_;
    std::optional<IconPictures> pictures_;
};

} // namespace quarnel::ui
