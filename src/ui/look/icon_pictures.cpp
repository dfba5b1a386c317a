#include "ui/look/icon_pictures.h"

#include "ui/look/icon_util.h"

#include <QImageReader>

namespace quarnel::ui {

namespace {

QImage scaled_to(const QImage& picture, int side) {
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

IconPictures make_icon_pictures(const QString& path, int header_side) {
    const QImage picture = QImageReader(path).read();
    if (picture.isNull()) {
        return {};
    }
    const QImage master = prepare_icon_master(picture);
    IconPictures pictures;
    pictures.header = scaled_to(master, header_side);
    // The sizes window systems ask for, made once, so none of them scales the whole artwork.
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        pictures.window_sizes.append(scaled_to(master, side));
    }
    return pictures;
}

void IconPicturesJob::start(const QString& path, int header_side) {
    path_ = path;
    header_side_ = header_side;
    try {
        job_ = std::async(std::launch::async, make_icon_pictures, path, header_side);
    } catch (...) {
        // No thread to be had: take() does the work itself.
    }
}

const IconPictures* IconPicturesJob::take() {
    if (!pictures_ && !path_.isEmpty()) {
        pictures_ = job_.valid() ? job_.get() : make_icon_pictures(path_, header_side_);
    }
    return pictures_ ? &*pictures_ : nullptr;
}

} // namespace quarnel::ui
