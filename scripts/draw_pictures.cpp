// Draws Farovi's three window pictures, at 1x and 2x, into frontend/images/
// as baseline JPEG files: the same drawing at both scales, so a picture looks
// the same on a screen of either scale, only sharper on the second.
//
//   g++ -std=c++17 -fPIC scripts/draw_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw_pictures frontend/images
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

// Save also fills the image with this colour before drawing, so the whole picture is opaque from
// the start.
const QColor Background(0xf0, 0xf0, 0xf0);
const QColor Frame(0xc8, 0xc4, 0xbc);

// A map pin with its tip at (x, y): a round head above a point.
QPainterPath PinPath(double x, double y, double height)
{
    // The head takes 0.34 of the height as its radius, and its centre is placed so that its top
    // lies exactly height above the tip. With height 50 the radius is 17 and the centre is 33
    // above the tip.
    const double radius = height * 0.34;
    const QPointF centre(x, y - height + radius);
    QPainterPath pin;
    pin.moveTo(x, y);
    // The second control point lies straight below the head's leftmost point, so the curve arrives
    // there vertically and runs into the arc without a corner.
    pin.cubicTo(x - radius * 0.35, y - height * 0.35, centre.x() - radius, centre.y() + radius * 0.55,
                centre.x() - radius, centre.y());
    // Starts at the left (180 degrees) and sweeps clockwise, as the negative angle asks, over the
    // top to the right side, where the next curve starts.
    pin.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 180, -180);
    pin.cubicTo(centre.x() + radius, centre.y() + radius * 0.55, x + radius * 0.35, y - height * 0.35, x, y);
    pin.closeSubpath();
    return pin;
}

// Paints back to front: the optional shadow, the body from PinPath, then the white hole. All
// measures follow from height, so one routine serves both the tiny pins of the table and the large
// marker.
void DrawPin(QPainter& painter, double x, double y, double height, bool shadow)
{
    // Must stay the same share of the height as in PinPath, or the hole and the colour gradient no
    // longer fit the head.
    const double radius = height * 0.34;
    if (shadow) {
        // The shade is round but the ellipse drawn with it is flat, 0.3 by 0.07 of the height, so
        // it fades out towards the left and right ends.
        QRadialGradient shade(QPointF(x, y), height * 0.3);
        shade.setColorAt(0, QColor(0, 0, 0, 110));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(QPointF(x, y), height * 0.3, height * 0.07);
    }
    QLinearGradient red(x - radius, 0, x + radius, 0);
    red.setColorAt(0, QColor(0xe8, 0x4a, 0x3c));
    red.setColorAt(1, QColor(0xb0, 0x1e, 0x16));
    // The outline grows with the pin: 1.5 units wide at height 50, about a quarter of a unit at
    // the 8.55 of a table row.
    painter.setPen(QPen(QColor(0x8c, 0x14, 0x0e), height * 0.03));
    painter.setBrush(red);
    painter.drawPath(PinPath(x, y, height));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(x, y - height + radius), radius * 0.42, radius * 0.42);
}

void FramedBackground(QPainter& painter, const QSizeF& size)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), Background);
    painter.setPen(QPen(Frame, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one unit wide straddles its line, so the inset of 0.5 puts the frame exactly on the
    // outermost pixels (two of them at 2x) instead of half outside the picture.
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

// A table of places: a blue header, six rows, a pin on each row.
void DrawPlacesTable(QPainter& painter, const QSizeF& size)
{
    FramedBackground(painter, size);
    const QRectF table(7, 6, size.width() - 14, size.height() - 13);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(table);
    const double header = 10;
    // Inset by half the pen's width so that the blue does not paint over the table's outline.
    painter.fillRect(QRectF(table.left() + 0.5, table.top() + 0.5, table.width() - 1, header), QColor(0x2f, 0x6d, 0xb5));
    const double column = table.left() + table.width() * 0.38;
    painter.setPen(QPen(Qt::white, 1.2));
    painter.drawLine(QPointF(table.left() + 4, table.top() + 5.5), QPointF(column - 3, table.top() + 5.5));
    painter.drawLine(QPointF(column + 3, table.top() + 5.5), QPointF(table.right() - 5, table.top() + 5.5));
    const int rows = 6;
    // For the 83 by 77 picture the table is 64 high, which leaves 54 below the header and 9 for
    // each row.
    const double rowHeight = (table.height() - header) / rows;
    for (int row = 0; row < rows; ++row) {
        const double top = table.top() + header + row * rowHeight;
        // The first row needs no separator, since the header's lower edge is its top.
        if (row > 0) {
            painter.setPen(QPen(QColor(0xc8, 0xc8, 0xd0), 0.8));
            painter.drawLine(QPointF(table.left() + 1, top), QPointF(table.right() - 1, top));
        }
        const double middle = top + rowHeight / 2;
        painter.setPen(QPen(QColor(0x90, 0x90, 0x98), 1.2));
        painter.drawLine(QPointF(table.left() + 11, middle), QPointF(column - 4, middle));
        // Varies the line lengths in a fixed pattern: the remainders for rows 0 to 5 are 0, 1, 2,
        // 3, 0, 1, giving shares from 0.55 to 0.79 of the space available.
        const double length = (table.right() - column - 10) * (0.55 + 0.08 * ((row * 5) % 4));
        painter.drawLine(QPointF(column + 3, middle), QPointF(column + 3 + length, middle));
        // Tip and height use the same 0.95 of the row, so the head just touches the row's top and
        // the pin never reaches into the row above.
        DrawPin(painter, table.left() + 6, top + rowHeight * 0.95, rowHeight * 0.95, false);
    }
    painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb8), 0.8));
    painter.drawLine(QPointF(column, table.top() + header), QPointF(column, table.bottom()));
}

// One large map pin with its shadow.
void DrawPointMarker(QPainter& painter, const QSizeF& size)
{
    FramedBackground(painter, size);
    // Leaves 12 units below the tip, room for the shadow, and 10 above the head: in a picture 72
    // high the tip is at 60 and the pin 50 high.
    DrawPin(painter, size.width() / 2, size.height() - 12, size.height() - 22, true);
}

// A database: a blue cylinder of three slices.
void DrawDatabase(QPainter& painter, const QSizeF& size)
{
    FramedBackground(painter, size);
    const QRectF body(12, 7, size.width() - 24, size.height() - 14);
    // The height of the full ellipse seen at the top; the sides start and end half of it inside
    // the body, where the ellipse is widest.
    const double lid = body.height() * 0.2;
    QLinearGradient blue(body.left(), 0, body.right(), 0);
    blue.setColorAt(0, QColor(0x2c, 0x5c, 0x94));
    blue.setColorAt(0.4, QColor(0x5a, 0x8e, 0xc8));
    blue.setColorAt(1, QColor(0x24, 0x4c, 0x80));
    const QPen outline(QColor(0x1c, 0x3c, 0x64), 1);
    QPainterPath side;
    side.moveTo(body.left(), body.top() + lid / 2);
    side.lineTo(body.left(), body.bottom() - lid / 2);
    // Counter-clockwise from the left through the bottom to the right, which gives the rounded
    // front edge of the base.
    side.arcTo(QRectF(body.left(), body.bottom() - lid, body.width(), lid), 180, 180);
    side.lineTo(body.right(), body.top() + lid / 2);
    // The closing line runs straight across the middle of the lid; the lid has to be drawn last to
    // cover it.
    side.closeSubpath();
    painter.setPen(outline);
    painter.setBrush(blue);
    painter.drawPath(side);
    painter.setBrush(Qt::NoBrush);
    for (int slice = 1; slice < 3; ++slice) {
        // Two arcs part the side into three equal slices. With a body 49 high the lid is 9.8, so
        // they lie about 13 units apart.
        const double y = body.top() + lid / 2 + slice * (body.height() - lid) / 3;
        // drawArc counts in sixteenths of a degree, unlike arcTo above, hence the factor 16.
        painter.drawArc(QRectF(body.left(), y - lid / 2, body.width(), lid), 180 * 16, 180 * 16);
    }
    QLinearGradient top(body.left(), 0, body.right(), 0);
    top.setColorAt(0, QColor(0x8c, 0xc0, 0xee));
    top.setColorAt(1, QColor(0xb8, 0xdc, 0xfa));
    painter.setBrush(top);
    painter.drawEllipse(QRectF(body.left(), body.top(), body.width(), lid));
}

// Draws one picture in its 1x coordinates and writes it as a JPEG file; false, with the reason on
// standard error, when writing fails.
bool Save(const QString& directory, const char* name, const QSize& size, int scale,
          const std::function<void(QPainter&, const QSizeF&)>& draw)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Background);
    {
        // The inner block ends the painter before the image is written.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing code keeps to the unscaled size: at scale 2 an 83 by 77 picture fills 166 by
        // 154 pixels, with lines twice as thick.
        painter.scale(scale, scale);
        draw(painter, QSizeF(size));
    }
    const QString file = QStringLiteral("%1/%2%3.jpg").arg(directory, QString::fromLatin1(name),
                                                           scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
    QImageWriter writer(file, "jpeg");
    writer.setQuality(92);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    // Read after the application object has taken its own options out of argv. The default is
    // relative to the working directory.
    const QString directory = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("frontend/images");
    bool ok = true;
    for (const int scale : {1, 2}) {
        // Save stands before ok in the condition, so a failed picture does not keep the later ones
        // from being written; the exit code still reports it.
        ok = Save(directory, "places_table", QSize(83, 77), scale, DrawPlacesTable) && ok;
        ok = Save(directory, "point_marker", QSize(63, 72), scale, DrawPointMarker) && ok;
        ok = Save(directory, "database", QSize(68, 63), scale, DrawDatabase) && ok;
    }
    return ok ? 0 : 1;
}
