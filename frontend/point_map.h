#ifndef FAROVI_POINT_MAP_H
#define FAROVI_POINT_MAP_H

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "csv_reader.h"
#include "point_flags.h"
#include "review_data.h"

// A map-like picture of one category's points among the database's: an
// equirectangular projection (longitudes shortened by the cosine of the
// middle latitude) fitted with a margin to both sets of points, a grid of
// whole or round degrees with their labels, and a scale bar in km. The
// category's points are drawn in its colour, the database's in grey, the
// flagged ones ringed in red and the selected one ringed in black. Drawn
// from nothing but the points: no map data. Above kThinnedAbove points of a
// kind only one point per few pixels is drawn, so a redraw of a million
// points takes a few milliseconds.
class PointMap : public QWidget {
    Q_OBJECT

public:
    static constexpr int kThinnedAbove = 20000;

    explicit PointMap(QWidget* parent = nullptr);

    // points, check and database must outlive the widget (or the next call).
    void SetPoints(const QList<CsvPoint>& points, const PointCheck& check,
                   const QList<GeoPosition>& database, const QColor& colour);
    // The widget keeps references: no temporaries.
    void SetPoints(QList<CsvPoint>&&, const PointCheck&, const QList<GeoPosition>&, const QColor&) = delete;
    void SetPoints(const QList<CsvPoint>&, PointCheck&&, const QList<GeoPosition>&, const QColor&) = delete;
    void SetPoints(const QList<CsvPoint>&, const PointCheck&, QList<GeoPosition>&&, const QColor&) = delete;
    // The point of that index ringed; -1 for none.
    void SelectPoint(int index);
    int SelectedPoint() const { return selected; }
    // Where a position is drawn, in the widget's coordinates.
    QPointF PositionOf(double longitude, double latitude) const;
    QColor Colour() const { return colour; }
    // The degrees between two lines of the grid, as drawn at the present size.
    double GridStep() const;
    // The scale bar as drawn at the present size: its length and its label.
    struct ScaleBar {
        double km = 0;
        double pixels = 0;
        QString text;
    };
    ScaleBar CurrentScaleBar() const;
    // The category colour of the category at that index of the review.
    static QColor CategoryColour(int index);
    static QColor DatabaseColour();
    static QColor FlagColour();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click near a category point: the nearest one within a few pixels.
    void pointClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Projection {
        double centreLongitude = 0;
        double centreLatitude = 0;
        double longitudeFactor = 1;  // cosine of the middle latitude
        double scale = 1;            // pixels per degree of latitude
        QPointF centre;

        QPointF Map(double longitude, double latitude) const;
        double LongitudeAt(double x) const;
        double LatitudeAt(double y) const;
    };

    Projection ProjectionFor(const QRectF& area) const;
    Projection CurrentProjection() const;
    double GridStepFor(const Projection& projection) const;
    ScaleBar ScaleBarFor(const Projection& projection) const;
    void DrawGrid(class QPainter& painter, const Projection& projection) const;
    void DrawScaleBar(QPainter& painter, const Projection& projection) const;

    const QList<CsvPoint>* points = nullptr;
    const PointCheck* check = nullptr;
    const QList<GeoPosition>* database = nullptr;
    QColor colour;
    int selected = -1;
    // The bounds of all points, in degrees.
    QRectF bounds;
};

#endif
