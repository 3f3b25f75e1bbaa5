/*
 * Holds two pixmaps of one picture: QLabel's own, which sets the size, and a sharp one that
 * paintEvent scales into the same rectangle on dense screens.
 */
#include "picture_label.h"

#include <QFileInfo>
#include <QPainter>
#include <QStyle>

namespace {

// ":/images/database.jpg" -> ":/images/database@2x.jpg"
QString HighResolutionName(const QString& resource)
{
    const QFileInfo info(resource);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String("@2x.") + info.suffix();
}

}  // namespace

PictureLabel::PictureLabel(const QString& resource, QWidget* parent)
    : QLabel(parent), sharp(HighResolutionName(resource))
{
    setPixmap(QPixmap(resource));
    // The file name's "@2x" gives the pixmap its ratio of device pixels.
    sharp.setDevicePixelRatio(2);
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    // A variant that failed to load is null, and the ordinary picture is then drawn instead.
    if (devicePixelRatioF() <= 1 || sharp.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = pixmap().size();
    // Repeats the label's alignment by hand, since QLabel's painting is bypassed from here on.
    const QRect target = QStyle::alignedRect(layoutDirection(), alignment(), size, contentsRect());
    painter.drawPixmap(target, sharp);
}
