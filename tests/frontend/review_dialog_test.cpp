/*
 * Feeds hand-made points to the review window and checks what a user gets from it: texts and
 * tables through the models, the picture through the colours of single pixels, the answers through
 * keys and buttons. Most tests start from Sample(), whose flagged, skipped and replaced entries
 * are the source of the expected texts, so a change there reaches many of them. Tests that read
 * pixels or send input first show the dialog, since the layout gives the picture its size. They
 * then ask the map where a position lies instead of assuming pixel coordinates. The squeezed
 * picture is tested on a PointMap by itself.
 */
#include <QtTest>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

#include "modal_answerer.h"
#include "platform/qt_dialogs.h"
#include "point_map.h"
#include "review_dialog.h"
#include "review_table_model.h"

// The review window on plain data, shown on the offscreen platform and
// looked at as a user would: its tabs, tables, picture and buttons.

namespace {

// Longitude comes first, as in the CSV files, while the table shows latitude first.
// QByteArray::number() keeps six significant digits, just enough for a value such as 37.1179.
CsvPoint Point(double longitude, double latitude, const char* name, int line)
{
    CsvPoint point;
    point.longitude = longitude;
    point.latitude = latitude;
    point.longitudeText = QByteArray::number(longitude);
    point.latitudeText = QByteArray::number(latitude);
    point.name = QString::fromUtf8(name);
    point.line = line;
    return point;
}

// Two categories over a database of three kept points, one "Sim".
ReviewData Sample()
{
    ReviewData data;
    ReviewCategory praias{QStringLiteral("Praias"), QStringLiteral("Praias.csv"), {}};
    // The lines run 1, 2, 4, 6 because records 3 and 5 are the skipped ones below.
    praias.read.points = {Point(-8.5371, 37.1179, "Praia da Rocha", 1), Point(-9.071, 39.602, "Praia da Nazaré", 2),
                          Point(-8.2897, 37.0878, "Praia da Falésia", 4),
                          Point(-9.4857, 38.7281, "Praia do Guincho", 6)};
    // One skipped record with a reason and one without, for the two ways of showing them: "linha
    // 3: falta a vírgula" and plain "linha 5".
    praias.read.skipped = {{3, QString::fromUtf8("falta a vírgula")}, {5, QString()}};
    ReviewCategory museus{QStringLiteral("Museus"), QStringLiteral("Museus.csv"), {}};
    // Gives two flagged points out of four: the third repeats the name and position of the second,
    // and the last lies at 0,0, far from the others.
    museus.read.points = {Point(-9.154, 38.7376, "Museu Calouste Gulbenkian", 1),
                          Point(-8.6597, 41.1595, "Museu de Serralves", 2),
                          Point(-8.6597, 41.1595, "Museu de Serralves", 3), Point(0, 0, "Museu vazio", 4)};
    data.categories = {praias, museus};
    data.databasePoints = {{-8.4258, 41.5454}, {-7.9097, 38.5714}, {-6.7567, 41.8061}};
    // These counts are not worked out from the points above: there are 12 points before but three
    // database positions. The dialog has to print them as given.
    data.groupsBefore = 3;
    data.pointsBefore = 12;
    data.groupsAfter = 4;
    data.pointsAfter = 14;
    data.replaced = {{QStringLiteral("Museus"), {QStringLiteral("Museu A"), QStringLiteral("Museu B")}}};
    return data;
}

// Reads the rows through the model, so lines scrolled out of sight count too. The list must not be
// null; SkippedOf() and ReplacedList() return null when they have nothing to show.
QStringList LinesOf(const QListView* list)
{
    QStringList lines;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines.append(model->index(row, 0).data().toString());
    return lines;
}

QString Cell(const QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// The picture as shown, and the pixel under a position of it.
QColor PixelAt(const QImage& image, const QPointF& position)
{
    // Positions are in logical pixels but the grabbed image is in device pixels: at a scale of 2
    // the position (10.5, 20) is the pixel (21, 40).
    const QPoint pixel = (position * image.devicePixelRatio()).toPoint();
    return image.pixelColor(pixel);
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

class ReviewDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachCategoryHasItsTabWithFileCountTableAndSkippedRecords();
    void flaggedPointsSayWhyInTheTable();
    void thePictureShowsTheCategoryInColourAndTheDatabaseInGrey();
    void flaggedPointsAreRingedInThePicture();
    void theGridAndScaleBarMeasureThePicture_data();
    void theGridAndScaleBarMeasureThePicture();
    void aSelectedRowMarksItsPointAndAClickedPointSelectsItsRow();
    void aPictureSqueezedSmallOrEmptyStillPaints();
    void theUpdateSaysWhatItDoes_data();
    void theUpdateSaysWhatItDoes();
    void enterStoresAndEscGoesBack_data();
    void enterStoresAndEscGoesBack();
    void theButtonsAnswerThroughTheRealDialogs();
    void tabReachesEveryPartOfTheWindow();
    void fitsA1280By800Screen();
};

// Qt Test calls this once before the other tests, so the name is set before any dialog is made;
// the window titles are compared with it.
void ReviewDialogTest::initTestCase()
{
    QApplication::setApplicationName("Farovi");
}

void ReviewDialogTest::eachCategoryHasItsTabWithFileCountTableAndSkippedRecords()
{
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Farovi"));
    // The child widgets are found by object name, so renaming one in the dialog breaks these
    // checks.
    QCOMPARE(dialog.findChild<QLabel*>("reviewHeading")->text(),
             Text("Gerado o ficheiro \".kml\". Pressione Gravar para converter."));
    QCOMPARE(dialog.Tabs()->count(), 2);
    // The number counts the points read, with the flagged ones and without the skipped records:
    // "Praias" has 4 points beside 2 skipped lines.
    QCOMPARE(dialog.Tabs()->tabText(0), QStringLiteral("Praias (4)"));
    QCOMPARE(dialog.Tabs()->tabText(1), QStringLiteral("Museus (4)"));
    QCOMPARE(dialog.Tabs()->widget(0)->findChild<QLabel*>("categoryInfo")->text(),
             Text("Categoria \"Praias\", ficheiro \"Praias.csv\": 4 pontos"));
    // The part about warnings is there because two points of "Museus" are flagged; "Praias" has
    // none and its text ends after the points.
    QCOMPARE(dialog.Tabs()->widget(1)->findChild<QLabel*>("categoryInfo")->text(),
             Text("Categoria \"Museus\", ficheiro \"Museus.csv\": 4 pontos; 2 pontos com aviso"));

    const QTableView* table = dialog.TableOf(0);
    QCOMPARE(table->model()->rowCount(), 4);
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers.append(table->model()->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(headers, (QStringList{"Nome", "Latitude", "Longitude", "Linha", "Aviso"}));
    // Row 1 is the second point. Its last cell is empty because nothing is wrong with it.
    QCOMPARE((QStringList{Cell(table, 1, 0), Cell(table, 1, 1), Cell(table, 1, 2), Cell(table, 1, 3), Cell(table, 1, 4)}),
             (QStringList{Text("Praia da Nazaré"), "39.602", "-9.071", "2", ""}));

    QCOMPARE(LinesOf(dialog.SkippedOf(0)), (QStringList{Text("linha 3: falta a vírgula"), "linha 5"}));
    // "Museus" has no skipped records, so there is no list at all and a label says so instead.
    QVERIFY(dialog.SkippedOf(1) == nullptr);
    QVERIFY(dialog.Tabs()->widget(1)->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) != nullptr);
    QStringList labels;
    for (const QLabel* label : dialog.Tabs()->widget(1)->findChildren<QLabel*>())
        labels.append(label->text());
    QVERIFY(labels.contains(Text("Registos ignorados: nenhum.")));
}

void ReviewDialogTest::flaggedPointsSayWhyInTheTable()
{
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    const QTableView* table = dialog.TableOf(1);
    QCOMPARE(Cell(table, 0, ReviewTableModel::FlagColumn), QString());
    // Of two equal points the first stays unflagged; the warning goes to the later one.
    QCOMPARE(Cell(table, 1, ReviewTableModel::FlagColumn), QString());
    QCOMPARE(Cell(table, 2, ReviewTableModel::FlagColumn), Text("Repetido: mesmo nome e posição que a linha 2"));
    // Two reasons share the cell, joined by "; ". Only the start is compared, which leaves the
    // wording after it free.
    QVERIFY(Cell(table, 3, ReviewTableModel::FlagColumn).startsWith(Text("Na posição 0,0; Longe dos outros pontos")));
    // The row stands out, and so does the tooltip on its name.
    const QModelIndex flagged = table->model()->index(3, ReviewTableModel::NameColumn);
    // A flagged row has a background of its own; a plain one returns an invalid value, which
    // leaves the view's usual colour.
    QVERIFY(flagged.data(Qt::BackgroundRole).isValid());
    QVERIFY(!table->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(flagged.data(Qt::ToolTipRole).toString(), Cell(table, 3, ReviewTableModel::FlagColumn));
}

void ReviewDialogTest::thePictureShowsTheCategoryInColourAndTheDatabaseInGrey()
{
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    PointMap* map = dialog.MapOf(0);
    // The positions below mean something only once the layout has given the picture a real size.
    QVERIFY(map->width() > 200 && map->height() > 150);
    const QImage image = map->grab().toImage();
    QCOMPARE(map->Colour(), PointMap::CategoryColour(0));
    QVERIFY(PointMap::CategoryColour(0) != PointMap::CategoryColour(1));
    for (const CsvPoint& point : data.categories[0].read.points) {
        const QPointF at = map->PositionOf(point.longitude, point.latitude);
        QVERIFY2(map->rect().contains(at.toPoint()), qPrintable(point.name));
        // The colour must match exactly, so the middle of a dot has to be solid, with no grid line
        // or later dot over it.
        QCOMPARE(PixelAt(image, at), PointMap::CategoryColour(0));
    }
    for (const GeoPosition& position : data.databasePoints)
        QCOMPARE(PixelAt(image, map->PositionOf(position.longitude, position.latitude)), PointMap::DatabaseColour());
    // Between the points: neither colour.
    const QColor between = PixelAt(image, map->PositionOf(-7.0, 37.5));
    QVERIFY(between != PointMap::CategoryColour(0) && between != PointMap::DatabaseColour());
    // The fit: every point inside the picture, with a margin.
    const QPointF west = map->PositionOf(-9.4857, 38.7281);
    const QPointF east = map->PositionOf(-6.7567, 41.8061);
    QVERIFY(west.x() >= 20 && east.x() <= map->width() - 20);
}

void ReviewDialogTest::flaggedPointsAreRingedInThePicture()
{
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    // The second tab has to be the current one, or its picture would not be on view and laid out
    // when it is grabbed.
    dialog.Tabs()->setCurrentIndex(1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    PointMap* map = dialog.MapOf(1);
    const QImage image = map->grab().toImage();
    const QPointF zero = map->PositionOf(0, 0);
    QCOMPARE(PixelAt(image, zero), PointMap::CategoryColour(1));
    // The ring lies 8 pixels out, above the point (off the grid's lines).
    const QColor ring = PixelAt(image, zero + QPointF(0, -8));
    // Limits instead of an exact colour, as the edge of a thin ring may blend with what lies under
    // it.
    QVERIFY2(ring.red() > 150 && ring.green() < 120 && ring.blue() < 120, qPrintable(ring.name()));
    // The same spot above an unflagged point must not be red, which proves that the ring comes
    // from the flag.
    const QPointF plain = map->PositionOf(-9.154, 38.7376);
    const QColor noRing = PixelAt(image, plain + QPointF(0, -8));
    QVERIFY2(!(noRing.red() > 150 && noRing.green() < 120), qPrintable(noRing.name()));
}

void ReviewDialogTest::theGridAndScaleBarMeasureThePicture_data()
{
    // The spread is in degrees of longitude. At about 111 km to a degree of latitude, 0.01 is a
    // matter of one kilometre and 6.0 of some 600.
    QTest::addColumn<double>("spread");
    QTest::newRow("a town, 1 km") << 0.01;
    QTest::newRow("a region, 100 km") << 1.0;
    QTest::newRow("a country, 600 km") << 6.0;
    QTest::newRow("half the world") << 90.0;
}

// The scale bar's km are those of the projection (a degree of latitude is
// 111 km), its length is round and about a quarter of the picture, and the
// grid has a few lines across the points.
void ReviewDialogTest::theGridAndScaleBarMeasureThePicture()
{
    QFETCH(double, spread);
    ReviewData data;
    ReviewCategory category{QStringLiteral("Pontos"), QStringLiteral("Pontos.csv"), {}};
    // B lies spread degrees east of A and half as many south: a spread of 6 puts it at -2, 36.
    category.read.points = {Point(-8, 39, "A", 1), Point(-8 + spread, 39 - spread / 2, "B", 2)};
    data.categories = {category};
    ReviewDialog dialog(data);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const PointMap* map = dialog.MapOf(0);
    // Pixels grow downwards, so latitude 38 has the larger y and the difference is positive. For
    // the small spreads these two positions may lie far outside the picture, which does not matter
    // for the scale.
    const double pixelsPerDegree = map->PositionOf(-8, 38).y() - map->PositionOf(-8, 39).y();
    const PointMap::ScaleBar bar = map->CurrentScaleBar();
    // A picture with 111.195 pixels to the degree must give a bar of one pixel per km. The
    // tolerance grows with the scale, so the check is equally strict for a town and for half the
    // world.
    QVERIFY(qAbs(bar.pixels / bar.km - pixelsPerDegree / 111.195) < 1e-6 * pixelsPerDegree);
    // Lengths go in steps of 1, 2, 5 and 10, at most 2.5 times apart, so the longest one that fits
    // into a quarter of the width is longer than a tenth of it. If the quarter spans 49 km the bar
    // is 20 km, just over a tenth. The 1 allows for a pixel of rounding.
    QVERIFY2(bar.pixels > map->width() / 10.0 && bar.pixels <= map->width() / 4.0 + 1, qPrintable(bar.text));
    // Takes the power of ten out: 200 km gives 200 / 100 = 2, and 0.5 km gives 0.5 / 0.1 = 5. A
    // round length leaves 1, 2 or 5.
    const double mantissa = bar.km / std::pow(10.0, std::floor(std::log10(bar.km)));
    QVERIFY2(qAbs(mantissa - 1) < 1e-9 || qAbs(mantissa - 2) < 1e-9 || qAbs(mantissa - 5) < 1e-9,
             qPrintable(bar.text));
    QVERIFY(bar.text.endsWith(bar.km >= 1 ? QStringLiteral(" km") : QStringLiteral(" m")));
    // Counts the grid steps between A and B: a step of 0.5 over a spread of 6 would give 12.
    const double lines = spread / map->GridStep();
    QVERIFY2(lines >= 1 && lines <= 20, qPrintable(QString::number(map->GridStep())));
}

void ReviewDialogTest::aSelectedRowMarksItsPointAndAClickedPointSelectsItsRow()
{
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView* table = dialog.TableOf(0);
    PointMap* map = dialog.MapOf(0);

    // First direction, from table to picture: the row number is the index of the point.
    table->selectRow(2);
    QCOMPARE(map->SelectedPoint(), 2);
    const CsvPoint& falesia = data.categories[0].read.points[2];
    const QImage image = map->grab().toImage();
    // The mark is looked for 11 pixels above the point, further out than the ring of a flagged one
    // at 8, and has to be dark.
    const QColor mark = PixelAt(image, map->PositionOf(falesia.longitude, falesia.latitude) + QPointF(0, -11));
    QVERIFY2(qGray(mark.rgb()) < 90, qPrintable(mark.name()));

    const CsvPoint& nazare = data.categories[0].read.points[1];
    // Clicks a little beside the dot, about 3.6 pixels off, because a user seldom hits the middle.
    const QPoint click = map->PositionOf(nazare.longitude, nazare.latitude).toPoint() + QPoint(3, 2);
    QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, click);
    QCOMPARE(table->currentIndex().row(), 1);
    // Both the current row and the selection have to move. Row 2 was selected before, so a size of
    // 1 shows that it was let go.
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 1);
    QCOMPARE(map->SelectedPoint(), 1);
    // A click far from every point changes nothing.
    QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, map->PositionOf(-6.0, 36.5).toPoint());
    QCOMPARE(table->currentIndex().row(), 1);
}

// Smaller than its margins the projection spans thousands of degrees: the
// grid stays within the world and the paint ends at once.
void ReviewDialogTest::aPictureSqueezedSmallOrEmptyStillPaints()
{
    const ReviewData data = Sample();
    // A check belongs to the list of points it was made from, so the empty list gets its own.
    const PointCheck check = CheckPoints(data.categories[0].read.points);
    const QList<CsvPoint> none;
    const PointCheck noCheck = CheckPoints(none);
    const QList<GeoPosition> noDatabase;
    for (const bool empty : {false, true}) {
        for (const QSize size : {QSize(8, 8), QSize(1, 300), QSize(60, 60)}) {
            // A new map for each size, so nothing worked out for an earlier size can help a later
            // one.
            PointMap map;
            if (empty)
                map.SetPoints(none, noCheck, noDatabase, PointMap::CategoryColour(0));
            else
                map.SetPoints(data.categories[0].read.points, check, data.databasePoints, PointMap::CategoryColour(0));
            // The map is never shown: grab() paints the widget at the size set here.
            map.resize(size);
            QElapsedTimer clock;
            clock.start();
            QVERIFY(!map.grab().isNull());
            // The generous limit is there to catch a paint that draws a huge number of grid lines,
            // not to measure speed.
            QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
            // The step must be positive even without points, since a grid drawn with a step of 0
            // would never move on.
            QVERIFY(map.GridStep() > 0);
        }
    }
}

void ReviewDialogTest::theUpdateSaysWhatItDoes_data()
{
    QTest::addColumn<int>("groupsBefore");
    QTest::addColumn<int>("pointsBefore");
    QTest::addColumn<int>("groupsAfter");
    QTest::addColumn<int>("pointsAfter");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("replacedLines");

    // Zero takes the plural and one the singular, for groups as well as points.
    QTest::newRow("new database") << 0 << 0 << 1 << 1 << false
                                  << Text("Antes: 0 grupos e 0 pontos. Depois: 1 grupo e 1 ponto.") << QStringList{};
    // Each replaced group has a heading with its number of points, then their names indented by
    // four spaces.
    QTest::newRow("a Sim") << 3 << 12 << 4 << 14 << true
                           << Text("Antes: 3 grupos e 12 pontos. Depois: 4 grupos e 14 pontos.")
                           << QStringList{Text("O grupo \"Museus\" é substituído; saem 2 pontos:"), "    Museu A",
                                          "    Museu B", Text("O grupo \"Praias\" é substituído; saem 1 ponto:"),
                                          "    Praia velha"};
}

void ReviewDialogTest::theUpdateSaysWhatItDoes()
{
    QFETCH(int, groupsBefore);
    QFETCH(int, pointsBefore);
    QFETCH(int, groupsAfter);
    QFETCH(int, pointsAfter);
    QFETCH(bool, replace);
    QFETCH(QString, summary);
    QFETCH(QStringList, replacedLines);

    ReviewData data = Sample();
    data.groupsBefore = groupsBefore;
    data.pointsBefore = pointsBefore;
    data.groupsAfter = groupsAfter;
    data.pointsAfter = pointsAfter;
    // Sample() brings a replaced group of its own, which has to go for the row that expects none.
    data.replaced.clear();
    if (replace) {
        data.replaced = {{QStringLiteral("Museus"), {QStringLiteral("Museu A"), QStringLiteral("Museu B")}},
                         {QStringLiteral("Praias"), {QStringLiteral("Praia velha")}}};
    }
    ReviewDialog dialog(data);
    QCOMPARE(dialog.UpdateSummary()->text(), summary);
    // With nothing replaced there is no list at all, rather than an empty one.
    if (replacedLines.isEmpty())
        QVERIFY(dialog.ReplacedList() == nullptr);
    else
        QCOMPARE(LinesOf(dialog.ReplacedList()), replacedLines);
}

void ReviewDialogTest::enterStoresAndEscGoesBack_data()
{
    // Keys and results travel as int and are turned back into Qt::Key when the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void ReviewDialogTest::enterStoresAndEscGoesBack()
{
    QFETCH(int, key);
    QFETCH(int, result);
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    // Enter in a QDialog presses the default button, so storing by Enter rests on this.
    QVERIFY(dialog.StoreButton()->isDefault());
    QCOMPARE(dialog.StoreButton()->text(), QStringLiteral("Gravar"));
    QCOMPARE(dialog.BackButton()->text(), QStringLiteral("Voltar"));
    // open() returns at once, where exec() would block and leave no chance to send the key from
    // here.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Activated by hand, as focusWidget() is null while no window of the application is active.
    QApplication::setActiveWindow(&dialog);
    // The keys go where the user's go: to the table, which has the focus.
    QCOMPARE(QApplication::focusWidget(), dialog.TableOf(0));
    // The table gets the key first and has to let it through to the dialog; if it kept Enter for
    // itself, the window would stay open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
}

void ReviewDialogTest::theButtonsAnswerThroughTheRealDialogs()
{
    const ReviewData data = Sample();
    QtDialogs dialogs;
    for (const bool store : {true, false}) {
        ModalAnswerer answerer;
        QString heading;
        // Queued before ReviewPoints(), which returns the user's answer and so does not come back
        // until the dialog is closed.
        answerer.Then(PressReviewButton(store, &heading));
        QCOMPARE(dialogs.ReviewPoints(data), store);
        QCOMPARE(answerer.Pending(), 0);
        QCOMPARE(heading, Text("Gerado o ficheiro \".kml\". Pressione Gravar para converter."));
        // A single title in the list also shows that no second dialog came up.
        QCOMPARE(answerer.titles, QStringList{"Farovi"});
    }
}

void ReviewDialogTest::tabReachesEveryPartOfTheWindow()
{
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QStringList reached;
    // Notes where the focus is before each Tab. Twelve presses leave room for the six parts looked
    // for and others between them. A table that used Tab to move between its cells would hold the
    // focus, and the parts after it would be missing.
    for (int i = 0; i < 12; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        // Widgets without a name are noted by class, so the text of a failure still shows the way
        // the focus took.
        reached.append(focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                                     : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // The skipped list and the replaced list exist here because Sample() has skipped records in
    // its first category and a replaced group. "qt_tabwidget_tabbar" is the name that Qt itself
    // gives to the bar of a QTabWidget.
    for (const char* part : {"pointTable", "skippedList", "replacedList", "storeButton", "backButton", "qt_tabwidget_tabbar"})
        QVERIFY2(reached.contains(QLatin1String(part)), qPrintable(reached.join(' ')));
    // The arrows move through the rows, and the picture follows.
    dialog.TableOf(0)->setFocus();
    QTest::keyClick(dialog.TableOf(0), Qt::Key_Down);
    QTest::keyClick(dialog.TableOf(0), Qt::Key_Down);
    QCOMPARE(dialog.MapOf(0)->SelectedPoint(), dialog.TableOf(0)->currentIndex().row());
    // Two presses reach at least row 1, whether the first one moved on from row 0 or merely made
    // it current.
    QVERIFY(dialog.MapOf(0)->SelectedPoint() >= 1);
}

// The window's smallest size, frame and title bar included, fits the screen
// of a small laptop; run again at a scale of 2 (a 2560x1600 screen), where
// the same logical size holds.
void ReviewDialogTest::fitsA1280By800Screen()
{
    const ReviewData data = Sample();
    ReviewDialog dialog(data);
    const QSize minimum = dialog.minimumSizeHint();
    // Takes 16 pixels off the width and 64 off the height for what surrounds the window, which
    // leaves 1264 by 736.
    QVERIFY2(minimum.width() <= 1280 - 16 && minimum.height() <= 800 - 64,
             qPrintable(QStringLiteral("%1x%2").arg(minimum.width()).arg(minimum.height())));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect available = dialog.screen()->availableGeometry();
    // The test's screen may be smaller than the minimum, and a window cannot shrink below that, so
    // the larger of the two is the limit.
    QVERIFY(dialog.width() <= qMax(available.width(), minimum.width()));
    QVERIFY(dialog.height() <= qMax(available.height(), minimum.height()));
    // Nothing of the buttons is cut off.
    QVERIFY(dialog.rect().contains(dialog.StoreButton()->geometry().translated(
        dialog.StoreButton()->parentWidget()->mapTo(&dialog, QPoint(0, 0)))));
}

// Supplies the main() that creates the QApplication these widgets need and runs the private slots
// as tests.
QTEST_MAIN(ReviewDialogTest)
#include "review_dialog_test.moc"
