// Makes the icon for the desktop's icon theme from the committed artwork: the matte removed,
// scaled to 256 x 256 on transparent.
//
//   quarnel_desktop_icon <app_icon.png> <quarnel.png>

#include "ui/look/icon_util.h"

#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace {

constexpr int THEME_ICON_SIDE = 256;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: quarnel_desktop_icon <app_icon.png> <quarnel.png>\n";
        return 2;
    }
    const QImage artwork(args.at(1));
    if (artwork.isNull()) {
        err << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    // Scaling premultiplied keeps the grey of the cleared matte from bleeding into the edge.
    const QImage icon = quarnel::ui::prepare_icon_master(artwork)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            .scaled(THEME_ICON_SIDE, THEME_ICON_SIDE, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
    QSaveFile file(args.at(2));
    if (!file.open(QIODevice::WriteOnly) || !icon.save(&file, "png") || !file.commit()) {
        err << "cannot write " << args.at(2) << '\n';
        return 1;
    }
    return 0;
}
