#ifndef FAROVI_REVIEW_DIALOG_H
#define FAROVI_REVIEW_DIALOG_H

#include <QDialog>
#include <memory>
#include <vector>

#include "point_flags.h"
#include "review_data.h"

class PointMap;
class QLabel;
class QListView;
class QPushButton;
class QTabWidget;
class QTableView;

// The review of the points before they are stored: one tab per category
// (its name, file and number of points, the table of its points with their
// flags beside the map of them, the records its file skipped with the
// reasons), and below the tabs what the update does to the database.
// "Gravar" (the default button: Enter) accepts, "Voltar" (Esc, closing the
// window) rejects. data must outlive the dialog.
class ReviewDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReviewDialog(const ReviewData& review, QWidget* parent = nullptr);
    ~ReviewDialog() override;

    QTabWidget* Tabs() const { return tabs; }
    QTableView* TableOf(int category) const;
    PointMap* MapOf(int category) const;
    const PointCheck& CheckOf(int category) const;
    QListView* SkippedOf(int category) const;
    QLabel* UpdateSummary() const { return summary; }
    // The lines of the points that go, one block per replaced group; null
    // without a "Sim".
    QListView* ReplacedList() const { return replacedList; }
    QPushButton* StoreButton() const { return store; }
    QPushButton* BackButton() const { return back; }

private:
    struct Page;

    QWidget* NewPage(const ReviewCategory& category, int index, const QList<GeoPosition>& database,
                     Page& page);
    QWidget* NewUpdatePart(const ReviewData& review);

    std::vector<std::unique_ptr<Page>> pages;
    QTabWidget* tabs = nullptr;
    QLabel* summary = nullptr;
    QListView* replacedList = nullptr;
    QPushButton* store = nullptr;
    QPushButton* back = nullptr;
};

#endif
