/*
 * Draws a category's points over the database's and lets the user pick one by clicking. SetPoints
 * keeps pointers to the caller's lists and works out the bounds; everything on screen then follows
 * from those bounds and the widget's present size. CurrentProjection is computed afresh for
 * painting, clicks and the public queries alike, so a click is matched against the very positions
 * that were drawn, also after a resize. Painting goes from the bottom up: background, grid,
 * selection mark, rings, database dots, category dots, scale bar, frame.
 */
#include "point_map.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "texts.h"

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180;
constexpr double kKmPerDegree = 111.195;
// Points all at one place still get a map about a km across.
constexpr double kMinimumSpan = 0.01;
constexpr double MarginFraction = 0.06;
constexpr int MarginPixels = 28;
constexpr int DotRadius = 4;
constexpr int ThinCell = 3;
constexpr int FlagRadius = 8;
constexpr int SelectionRadius = 11;
constexpr int ClickReach = 10;

const QColor Background(0xf6, 0xf8, 0xfa);
const QColor GridColour(0xd4, 0xdb, 0xe2);
const QColor LabelColour(0x50, 0x58, 0x60);

// 1, 2 or 5 times a power of ten: the smallest such value not below value
// (1 for no positive value).
double RoundUp(double value)
{
    // Written as a negation so that NaN ends here too.
    if (!(value > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        // The slack keeps a value a hair above a step through rounding on that step. For 0.034 the
        // power is 0.01, and 0.01 and 0.02 are too small, so the result is 0.05.
        if (step * power >= value * 0.999)
            return step * power;
    }
    return 10 * power;
}

// 1, 2 or 5 times a power of ten: the largest such value not above value
// (1 for no positive value).
double RoundDown(double value)
{
    if (!(value > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {5.0, 2.0, 1.0}) {
        // Tried from the largest step down: for 37 the power is 10, 50 is too much and 20 is the
        // result.
        if (step * power <= value * 1.001)
            return step * power;
    }
    return power;
}

// Draws one dot per point, or above PointMap::kThinnedAbove one per cell of
// a few pixels: the first point that falls into it.
template <typename PositionAt>
void DrawDots(QPainter& painter, qsizetype count, const QSize& size, const PositionAt& positionAt,
              const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Each call judges its own count, so a large database is thinned while a small category among
    // it keeps its round dots.
    if (count <= PointMap::kThinnedAbove) {
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF p = positionAt(i);
            painter.drawEllipse(QPoint(qRound(p.x()), qRound(p.y())), DotRadius, DotRadius);
        }
        return;
    }
    const int columns = size.width() / ThinCell + 1;
    const int rows = size.height() / ThinCell + 1;
    std::vector<bool> taken(size_t(columns) * size_t(rows), false);
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF p = positionAt(i);
        const int x = qRound(p.x());
        const int y = qRound(p.y());
        // Must come before the cell is computed: a position outside the picture would index
        // outside taken.
        if (x < 0 || y < 0 || x >= size.width() || y >= size.height())
            continue;
        // Cells are numbered row by row: in a picture 300 pixels wide there are 101 columns, and
        // the pixel 7,4 falls into cell 1 * 101 + 2 = 103.
        const size_t cell = size_t(y / ThinCell) * size_t(columns) + size_t(x / ThinCell);
        if (taken[cell])
            continue;
        taken[cell] = true;
        painter.fillRect(x - 1, y - 1, ThinCell, ThinCell, colour);
    }
}

QString DegreesText(double value, int decimals)
{
    // A remainder of rounding such as -1e-12 would otherwise be labelled as a negative zero.
    if (std::abs(value) < 1e-9)
        value = 0;
    return QString::number(value, 'f', decimals) + QChar(0x00B0);
}

}  // namespace

PointMap::PointMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pointMap"));
    setAccessibleName(QString::fromUtf8(ReviewMapLabel));
    // Qt no longer clears the widget before a paint, so paintEvent has to fill the whole area
    // itself, even when there are no points.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

QColor PointMap::CategoryColour(int index)
{
    static const QColor Colours[] = {
        QColor(0x1f, 0x6f, 0xd0), QColor(0x1f, 0x9e, 0x3a), QColor(0x8e, 0x3f, 0xc0),
        QColor(0xe0, 0x7b, 0x00), QColor(0x00, 0x96, 0xa0), QColor(0xc0, 0x2f, 0x8a),
        QColor(0x6b, 0x8e, 0x00), QColor(0x3b, 0x4c, 0xc0), QColor(0x9c, 0x5b, 0x1c),
        QColor(0x00, 0x6d, 0x5b),
    };
    // The colours repeat after ten: index 12 gets the same one as index 2.
    return Colours[std::abs(index) % int(std::size(Colours))];
}

QColor PointMap::DatabaseColour()
{
    return QColor(0x98, 0x98, 0x98);
}

QColor PointMap::FlagColour()
{
    return QColor(0xd6, 0x27, 0x28);
}

QSize PointMap::sizeHint() const
{
    return QSize(520, 420);
}

QSize PointMap::minimumSizeHint() const
{
    return QSize(240, 200);
}

void PointMap::SetPoints(const QList<CsvPoint>& categoryPoints, const PointCheck& pointCheck,
                         const QList<GeoPosition>& databasePoints, const QColor& categoryColour)
{
    // Only the addresses are kept. The bounds below are computed once, so a list that changes
    // afterwards needs another call.
    points = &categoryPoints;
    check = &pointCheck;
    database = &databasePoints;
    colour = categoryColour;
    // The old index belonged to the previous list and might lie beyond the end of the new one.
    selected = -1;

    // Starts inside out, so that the first point sets all four sides; west still greater than east
    // afterwards means that there was none.
    double west = 180, east = -180, south = 90, north = -90;
    const auto take = [&](double longitude, double latitude) {
        west = std::min(west, longitude);
        east = std::max(east, longitude);
        south = std::min(south, latitude);
        north = std::max(north, latitude);
    };
    for (const CsvPoint& point : categoryPoints)
        take(point.longitude, point.latitude);
    for (const GeoPosition& position : databasePoints)
        take(position.longitude, position.latitude);
    if (west > east) {
        // No point at all: the whole world.
        west = -180;
        east = 180;
        south = -80;
        north = 80;
    }
    // The rectangle's y is the latitude itself, not a screen row: its top is the southern edge,
    // which keeps the height from being negative.
    bounds = QRectF(QPointF(west, south), QPointF(east, north));
    update();
}

void PointMap::SelectPoint(int index)
{
    // Any index outside the list clears the selection. paintEvent relies on this and looks the
    // selected point up without a check of its own.
    if (points == nullptr || index < 0 || index >= points->size())
        index = -1;
    if (index == selected)
        return;
    selected = index;
    update();
}

QPointF PointMap::Projection::Map(double longitude, double latitude) const
{
    // Rows grow downwards and latitudes upwards, hence the minus. LongitudeAt and LatitudeAt undo
    // this mapping and must change along with it.
    return QPointF(centre.x() + (longitude - centreLongitude) * longitudeFactor * scale,
                   centre.y() - (latitude - centreLatitude) * scale);
}

double PointMap::Projection::LongitudeAt(double x) const
{
    return centreLongitude + (x - centre.x()) / (longitudeFactor * scale);
}

double PointMap::Projection::LatitudeAt(double y) const
{
    return centreLatitude - (y - centre.y()) / scale;
}

PointMap::Projection PointMap::ProjectionFor(const QRectF& area) const
{
    Projection projection;
    projection.centreLongitude = bounds.center().x();
    projection.centreLatitude = bounds.center().y();
    // The cosine approaches 0 at the poles; the lower limit keeps LongitudeAt from dividing by
    // almost nothing.
    projection.longitudeFactor = std::max(0.05, std::cos(projection.centreLatitude * kDegreesToRadians));
    const double spanX = std::max(bounds.width() * projection.longitudeFactor, kMinimumSpan);
    const double spanY = std::max(bounds.height(), kMinimumSpan);
    const double grow = 1 + 2 * MarginFraction;
    // The tighter direction decides, so both sets fit whole. Spans of 2 by 1 degrees in an area of
    // 400 by 300 pixels allow 400 / 2.24 = 178.6 and 300 / 1.12 = 267.9; 178.6 is used. A widget
    // smaller than its margins has an area of negative size, and the lower limit then keeps the
    // scale positive for the inverse functions.
    projection.scale = std::max(1e-6, std::min(area.width() / (spanX * grow), area.height() / (spanY * grow)));
    projection.centre = area.center();
    return projection;
}

QPointF PointMap::PositionOf(double longitude, double latitude) const
{
    return CurrentProjection().Map(longitude, latitude);
}

PointMap::Projection PointMap::CurrentProjection() const
{
    return ProjectionFor(QRectF(rect()).adjusted(MarginPixels, MarginPixels, -MarginPixels, -MarginPixels));
}

double PointMap::GridStepFor(const Projection& projection) const
{
    // Measured over the whole widget, margins included, since the grid lines run to its edges. A
    // picture 12 degrees wide and 7 high gives the larger of 7 / 4 = 1.75 and 12 / 20 = 0.6,
    // rounded up to a step of 2.
    const double across = projection.LongitudeAt(width()) - projection.LongitudeAt(0);
    const double down = projection.LatitudeAt(0) - projection.LatitudeAt(height());
    // Four or more lines across the shorter side, at most about twenty
    // across the longer one.
    return std::min(30.0, RoundUp(std::max(std::min(across, down) / 4, std::max(across, down) / 20)));
}

double PointMap::GridStep() const
{
    return GridStepFor(CurrentProjection());
}

// A round length of about a quarter of the picture's width.
PointMap::ScaleBar PointMap::ScaleBarFor(const Projection& projection) const
{
    ScaleBar bar;
    // The scale counts pixels per degree of latitude, but longitudes are already shortened, so the
    // length also holds across the picture at its middle latitude. At 100 pixels per degree and a
    // width of 520, a quarter is 144.6 km; the bar becomes 100 km, about 90 pixels long.
    const double kmPerPixel = kKmPerDegree / projection.scale;
    bar.km = RoundDown(kmPerPixel * width() / 4);
    bar.pixels = bar.km / kmPerPixel;
    bar.text = bar.km >= 1 ? QString::fromUtf8(ScaleBarKm).arg(QString::number(bar.km, 'f', 0))
                           : QString::fromUtf8(ScaleBarMetres).arg(QString::number(bar.km * 1000, 'f', 0));
    return bar;
}

PointMap::ScaleBar PointMap::CurrentScaleBar() const
{
    return ScaleBarFor(CurrentProjection());
}

void PointMap::DrawGrid(QPainter& painter, const Projection& projection) const
{
    // No lines beyond the world: on a picture squeezed small the projection
    // shows thousands of degrees.
    const double west = std::max(-180.0, projection.LongitudeAt(0));
    const double east = std::min(180.0, projection.LongitudeAt(width()));
    const double north = std::min(90.0, projection.LatitudeAt(0));
    const double south = std::max(-90.0, projection.LatitudeAt(height()));
    const double step = GridStepFor(projection);
    // As many decimals as the step needs: 0.05 gives 2, while 20 gives a negative count that is
    // raised to 0. The tiny addend keeps a logarithm that falls just short of a whole number from
    // costing an extra decimal.
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));

    painter.setFont(font());
    // Counted in whole steps, so that no sum of steps drifts off a round value.
    for (double k = std::ceil(west / step); k * step <= east; ++k) {
        const double longitude = k * step;
        // The column does not depend on the latitude, so any will do; likewise for the longitude
        // in the rows below.
        const double x = projection.Map(longitude, 0).x();
        painter.setPen(QPen(GridColour, 0));
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        painter.setPen(LabelColour);
        painter.drawText(QPointF(x + 3, height() - 4), DegreesText(longitude, decimals));
    }
    for (double k = std::ceil(south / step); k * step <= north; ++k) {
        const double latitude = k * step;
        const double y = projection.Map(0, latitude).y();
        painter.setPen(QPen(GridColour, 0));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        painter.setPen(LabelColour);
        painter.drawText(QPointF(3, y - 3), DegreesText(latitude, decimals));
    }
}

void PointMap::DrawScaleBar(QPainter& painter, const Projection& projection) const
{
    const ScaleBar bar = ScaleBarFor(projection);
    const double length = bar.pixels;
    const QString& text = bar.text;
    const QFontMetrics metrics(font());
    const double right = width() - 12;
    const double y = height() - metrics.height() - 6;
    const QRectF box(right - std::max(length, double(metrics.horizontalAdvance(text))) - 6,
                     y - metrics.height() - 6, std::max(length, double(metrics.horizontalAdvance(text))) + 12,
                     metrics.height() + 12);
    // Partly transparent white sets the bar and its label off from the dots and grid lines already
    // drawn there.
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(right - length, y), QPointF(right, y));
    painter.drawLine(QPointF(right - length, y - 4), QPointF(right - length, y + 4));
    painter.drawLine(QPointF(right, y - 4), QPointF(right, y + 4));
    painter.drawText(QRectF(right - length, y - metrics.height() - 3, length, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, text);
}

void PointMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    if (points == nullptr)
        return;
    const Projection projection = CurrentProjection();
    DrawGrid(painter, projection);

    const QList<CsvPoint>& own = *points;
    // The marks go under the dots, so that no mark hides a neighbour.
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (selected >= 0) {
        const QPointF p = projection.Map(own[selected].longitude, own[selected].latitude);
        painter.setPen(QPen(Qt::black, 2.5));
        painter.setBrush(QColor(0xff, 0xe0, 0x40));
        painter.drawEllipse(p, SelectionRadius, SelectionRadius);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(FlagColour(), 2));
    // Rings of flagged points, at most one per ring-sized cell.
    const int columns = width() / FlagRadius + 1;
    std::vector<bool> ringed(size_t(columns) * size_t(height() / FlagRadius + 1), false);
    for (qsizetype i = 0; i < own.size(); ++i) {
        if (check->flags.value(i) == 0)
            continue;
        const QPointF p = projection.Map(own[i].longitude, own[i].latitude);
        // Also guards the index into ringed. A position of -0.4 rounds to 0 and passes, and the
        // truncation below takes it to 0 as well.
        if (!rect().contains(p.toPoint()))
            continue;
        const size_t cell = size_t(int(p.y()) / FlagRadius) * size_t(columns) + size_t(int(p.x()) / FlagRadius);
        if (ringed[cell])
            continue;
        ringed[cell] = true;
        painter.drawEllipse(p, FlagRadius, FlagRadius);
    }

    // Dots without antialiasing: the centre pixel of a point is exactly its
    // colour, which the user compares and the tests look at.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QList<GeoPosition>& others = *database;
    // The database goes first, so that where both have a point the category's colour stays on top.
    DrawDots(painter, others.size(), size(),
             [&](qsizetype i) { return projection.Map(others[i].longitude, others[i].latitude); },
             DatabaseColour());
    DrawDots(painter, own.size(), size(),
             [&](qsizetype i) { return projection.Map(own[i].longitude, own[i].latitude); }, colour);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawScaleBar(painter, projection);
    painter.setPen(QColor(0xa0, 0xa8, 0xb0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PointMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || points == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Projection projection = CurrentProjection();
    const QPointF at = event->position();
    int nearest = -1;
    // Squared distances are compared, which spares the root: the start value of 100 stands for a
    // reach of 10 pixels.
    double nearestSquared = double(ClickReach) * ClickReach;
    for (qsizetype i = 0; i < points->size(); ++i) {
        const QPointF p = projection.Map((*points)[i].longitude, (*points)[i].latitude) - at;
        const double squared = p.x() * p.x() + p.y() * p.y();
        // Of equally near points the later one wins, which is also the one painted on top when
        // each point has its own dot.
        if (squared <= nearestSquared) {
            nearestSquared = squared;
            nearest = int(i);
        }
    }
    if (nearest >= 0) {
        // Selecting emits nothing, so a receiver of pointClicked may call SelectPoint without a
        // loop. The signal comes even when the point was selected already; a click near no point
        // leaves the selection as it is.
        SelectPoint(nearest);
        emit pointClicked(nearest);
    }
}
