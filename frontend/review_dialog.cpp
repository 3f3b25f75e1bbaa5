/*
 * Builds the review window from a ReviewData: a tab per category, the update's effect below the
 * tabs, and the two buttons that end the dialog. Each tab has a Page, which keeps the check of the
 * points, the table model that reads it, and pointers to the tab's widgets. The check is made
 * first, because the info line, the table and the map use it. Table and map then stay in step
 * through the table's current row: a click on the map moves that row, and the change of row
 * selects the point on the map.
 */
#include "review_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "point_map.h"
#include "review_table_model.h"
#include "texts.h"

namespace {

// The window's first size; smaller on a smaller screen (1280x800 and, at a
// scale of 2, its double).
const QSize PreferredSize(1200, 740);
// Lists below the table take a few lines, not the room of the points.
constexpr int kListLines = 4;

// The singular text is used whole, without a place for the number; zero takes the plural. With
// OnePoint and PointCount, 1 gives "1 ponto", 0 gives "0 pontos" and 3 gives "3 pontos".
QString CountText(int count, const char* one, const char* many)
{
    return count == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(count);
}

// Names typed by the user and read from files: never markup.
void PlainLabelText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

// The model is a child of the list and goes with it. Uniform item sizes let the view measure one
// line instead of all of them, which matters when a replaced group has very many points. The
// height is a maximum: with a font 16 pixels high it is 16 * 5 + 8 = 88, and longer lists scroll.
QListView* NewLineList(const QStringList& lines, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setModel(new QStringListModel(lines, list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    list->setMaximumHeight(list->fontMetrics().height() * (kListLines + 1) + 8);
    return list;
}

}  // namespace

// What one tab needs after it is built. The model holds a reference to check, so check is declared
// before it and is destroyed after it. The widgets belong to their Qt parents, hence plain
// pointers; skipped stays null when the file skipped no record.
struct ReviewDialog::Page {
    PointCheck check;
    std::unique_ptr<ReviewTableModel> model;
    QTableView* table = nullptr;
    PointMap* map = nullptr;
    QListView* skipped = nullptr;
};

ReviewDialog::ReviewDialog(const ReviewData& review, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("reviewDialog"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("reviewHeading"));
    PlainLabelText(heading, QString::fromUtf8(ReviewHeading));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("reviewTabs"));
    for (int i = 0; i < review.categories.size(); ++i) {
        const ReviewCategory& category = review.categories[i];
        // Each Page has its own allocation because the model keeps a reference to the check inside
        // it: the vector may move its pointers as it grows, but the Page stays where it is.
        pages.push_back(std::make_unique<Page>());
        QWidget* page = NewPage(category, i, review.databasePoints, *pages.back());
        tabs->addTab(page, QStringLiteral("%1 (%2)").arg(category.name).arg(category.read.points.size()));
    }
    layout->addWidget(tabs, 1);
    layout->addWidget(NewUpdatePart(review));

    auto* buttons = new QDialogButtonBox(this);
    store = buttons->addButton(QString::fromUtf8(ReviewStoreButton), QDialogButtonBox::AcceptRole);
    store->setObjectName(QStringLiteral("storeButton"));
    back = buttons->addButton(QString::fromUtf8(ReviewBackButton), QDialogButtonBox::RejectRole);
    back->setObjectName(QStringLiteral("backButton"));
    store->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // On an available area of 1280x800 the limit is 1256x752, so the preferred 1200x740 stays; on
    // 1024x728 the window becomes 1000x680. The resize comes before the centring, which needs the
    // final size.
    QSize size = PreferredSize;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Room for the window's frame and title bar.
        size = size.boundedTo(available.size() - QSize(24, 48));
        resize(size);
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        move(frame.topLeft());
    } else {
        resize(size);
    }
    // Without categories there are no pages, and front() on an empty vector is undefined.
    if (!pages.empty())
        pages.front()->table->setFocus();
}

// Defined here, where Page is complete: the header only declares it, and unique_ptr needs the
// whole type to delete it.
ReviewDialog::~ReviewDialog() = default;

// Fills page and returns the tab's widget, which has no parent until addTab takes it over. The
// model keeps references to category.read.points and page.check, so neither may be replaced or
// moved afterwards.
QWidget* ReviewDialog::NewPage(const ReviewCategory& category, int index,
                              const QList<GeoPosition>& database, Page& page)
{
    const QList<CsvPoint>& points = category.read.points;
    page.check = CheckPoints(points);

    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    auto* info = new QLabel(widget);
    info->setObjectName(QStringLiteral("categoryInfo"));
    // This form of arg fills the three places in one pass, so a "%2" inside a category's name is
    // shown as it is.
    QString text = QString::fromUtf8(ReviewCategoryLine)
                       .arg(category.name, category.fileName,
                            CountText(int(points.size()), OnePoint, PointCount));
    const int flagged = page.check.FlaggedCount();
    if (flagged > 0)
        text += QStringLiteral("; ") + CountText(flagged, ReviewOneFlagged, ReviewFlaggedCount);
    PlainLabelText(info, text);
    layout->addWidget(info);

    auto* splitter = new QSplitter(Qt::Horizontal, widget);
    page.model = std::make_unique<ReviewTableModel>(points, page.check);
    page.table = new QTableView(splitter);
    page.table->setObjectName(QStringLiteral("pointTable"));
    page.table->setModel(page.model.get());
    page.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    page.table->setSelectionMode(QAbstractItemView::SingleSelection);
    page.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of moving between cells.
    page.table->setTabKeyNavigation(false);
    page.table->setWordWrap(false);
    page.table->verticalHeader()->hide();
    // Fixed rows of one default height spare the view from measuring the contents of every row.
    page.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    page.table->verticalHeader()->setDefaultSectionSize(page.table->fontMetrics().height() + 6);
    const QFontMetrics metrics = page.table->fontMetrics();
    // Room for a sign, three digits, the point and six decimals, plus a margin; a longer text is
    // shortened in the cell.
    const int digits = metrics.horizontalAdvance(QStringLiteral("-000.000000")) + 16;
    page.table->setColumnWidth(ReviewTableModel::NameColumn, metrics.horizontalAdvance(QLatin1Char('M')) * 14);
    page.table->setColumnWidth(ReviewTableModel::LatitudeColumn, digits);
    page.table->setColumnWidth(ReviewTableModel::LongitudeColumn, digits);
    page.table->setColumnWidth(ReviewTableModel::LineColumn, metrics.horizontalAdvance(QStringLiteral("0000000")) + 16);
    page.table->horizontalHeader()->setStretchLastSection(true);

    page.map = new PointMap(splitter);
    page.map->SetPoints(points, page.check, database, PointMap::CategoryColour(index));
    // Adding both explicitly fixes the order, table left and map right, which the sizes and
    // stretch factors below refer to by position.
    splitter->addWidget(page.table);
    splitter->addWidget(page.map);
    // The table as wide as its columns with room for a reason; the picture
    // takes the rest, and both grow alike.
    int tableWidth = metrics.horizontalAdvance(QLatin1Char('M')) * 14 + 40;
    // Adds the columns before the flag column to the room for a reason. If an M is 10 pixels wide,
    // the coordinate columns 93 each and the line column 65, the width is 180 + 140 + 93 + 93 + 65
    // = 571.
    for (int column = 0; column < ReviewTableModel::FlagColumn; ++column)
        tableWidth += page.table->columnWidth(column);
    splitter->setSizes({tableWidth, page.map->sizeHint().width()});
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    PointMap* map = page.map;
    QTableView* table = page.table;
    // The selection model exists only since setModel, and another setModel would replace it and
    // leave this connection behind. The row goes to the map unchanged because row and index in
    // points are the same number; sorting the table through a proxy would break that. No current
    // row gives -1.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, map,
            [map](const QModelIndex& current) { map->SelectPoint(current.isValid() ? current.row() : -1); });
    // The click only moves the table's current row; the connection above then selects the point on
    // the map, so both ways of choosing a point share one path.
    connect(map, &PointMap::pointClicked, table, [table](int row) {
        const QModelIndex cell = table->model()->index(row, ReviewTableModel::NameColumn);
        table->selectionModel()->setCurrentIndex(
            cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table->scrollTo(cell);
    });

    const QList<CsvSkippedRecord>& skipped = category.read.skipped;
    auto* skippedTitle = new QLabel(widget);
    PlainLabelText(skippedTitle, QString::fromUtf8(skipped.isEmpty() ? ReviewNoneSkipped : ReviewSkippedTitle));
    layout->addWidget(skippedTitle);
    if (!skipped.isEmpty()) {
        QStringList lines;
        lines.reserve(skipped.size());
        for (const CsvSkippedRecord& record : skipped) {
            // The line number is filled in before the reason, so a percent sign in the reason is
            // not taken for a place to fill.
            lines.append(record.reason.isEmpty()
                             ? QString::fromUtf8(ReviewSkippedLineOnly).arg(record.line)
                             : QString::fromUtf8(ReviewSkippedEntry).arg(record.line).arg(record.reason));
        }
        page.skipped = NewLineList(lines, widget);
        page.skipped->setObjectName(QStringLiteral("skippedList"));
        skippedTitle->setBuddy(page.skipped);
        layout->addWidget(page.skipped);
    }
    return widget;
}

QWidget* ReviewDialog::NewUpdatePart(const ReviewData& review)
{
    auto* box = new QGroupBox(QString::fromUtf8(ReviewUpdateTitle), this);
    auto* layout = new QVBoxLayout(box);
    summary = new QLabel(box);
    summary->setObjectName(QStringLiteral("updateSummary"));
    PlainLabelText(summary, QString::fromUtf8(ReviewBeforeAfter)
                                .arg(CountText(review.groupsBefore, OneGroup, GroupCount),
                                     CountText(review.pointsBefore, OnePoint, PointCount),
                                     CountText(review.groupsAfter, OneGroup, GroupCount),
                                     CountText(review.pointsAfter, OnePoint, PointCount)));
    layout->addWidget(summary);
    if (!review.replaced.isEmpty()) {
        QStringList lines;
        // Flattens the groups into one list: a heading line for each, then its points indented by
        // four spaces. A group of 2 points takes three lines.
        for (const ReplacedGroup& group : review.replaced) {
            lines.append(QString::fromUtf8(ReviewReplacedLine)
                             .arg(group.name, CountText(int(group.pointNames.size()), OnePoint, PointCount)));
            for (const QString& name : group.pointNames)
                lines.append(QStringLiteral("    ") + name);
        }
        replacedList = NewLineList(lines, box);
        replacedList->setObjectName(QStringLiteral("replacedList"));
        layout->addWidget(replacedList);
    }
    return box;
}

// category is the tab's index, from 0 in the order of the review's categories. An index out of
// range throws std::out_of_range, and so does a negative one, which becomes a huge size_t.
QTableView* ReviewDialog::TableOf(int category) const
{
    return pages.at(size_t(category))->table;
}

PointMap* ReviewDialog::MapOf(int category) const
{
    return pages.at(size_t(category))->map;
}

// The reference is into the Page, so it is valid only while the dialog lives.
const PointCheck& ReviewDialog::CheckOf(int category) const
{
    return pages.at(size_t(category))->check;
}

// Null when the category's file skipped no record, since no list is made then.
QListView* ReviewDialog::SkippedOf(int category) const
{
    return pages.at(size_t(category))->skipped;
}
