/*
 * Checks the main window by itself: its size and place, controls, pictures, hints, keyboard order,
 * and what start-up and exit do. The form and the scripted dialogs come from WindowTest, and the
 * tests find controls by object name or through the form's members. ShowAndActivate triggers the
 * start-up handling, so checks of the initial state come before it. No test here goes as far as a
 * conversion.
 */
#include <QtTest>

#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include "form1.h"
#include "form_start.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"

// The main window as the user meets it, in new-database mode (an empty
// working directory).
class Form1Test : public WindowTest {
    Q_OBJECT

private slots:
    void windowHasAFixedClientAreaAndNoMaximize();
    void windowIsCentredOnTheDesktop();
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void picturesAreBuiltIn_data();
    void picturesAreBuiltIn();
    void hintsShowOnlyOnTheTwoWorkButtons_data();
    void hintsShowOnlyOnTheTwoWorkButtons();
    void tabMovesThroughCategoriesExitConvert();
    void enterAfterStartUpPressesCategories_data();
    void enterAfterStartUpPressesCategories();
    void panelCaptionFollowsTheMode();
    void exitClosesAtOnce();
};

void Form1Test::windowHasAFixedClientAreaAndNoMaximize()
{
    QVERIFY(ShowAndActivate(*form));
    QCOMPARE(form->windowTitle(), QString("POI's: Farovi"));
    QCOMPARE(form->size(), QSize(239, 271));
    QCOMPARE(form->minimumSize(), QSize(239, 271));
    QCOMPARE(form->maximumSize(), QSize(239, 271));
    // With equal minimum and maximum sizes Qt clamps the request, so the window stays at 239 by
    // 271.
    form->resize(400, 400);
    QCOMPARE(form->size(), QSize(239, 271));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!form->windowIcon().isNull());
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(16, 16)));
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(128, 128)));
}

void Form1Test::windowIsCentredOnTheDesktop()
{
    QVERIFY(ShowAndActivate(*form));
    // The available area leaves out task bars, and the frame includes the title bar, so the window
    // is centred with its decoration.
    const QPoint centre = form->screen()->availableGeometry().center();
    const QPoint window = form->frameGeometry().center();
    // Whole-pixel centres round, so a small difference is allowed: 1 across and 1 down add up to 2
    // and pass, 2 and 1 do not.
    QVERIFY2((window - centre).manhattanLength() <= 2,
             qPrintable(QString("window centre %1,%2, desktop centre %3,%4")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(centre.x())
                            .arg(centre.y())));
}

void Form1Test::controlsStandWhereTheLayoutPutsThem_data()
{
    // Positions are relative to the window. Panel1 starts at 240 and is 31 high, which ends
    // exactly at the window's height of 271.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Image3") << "Image3" << QRect(24, 16, 83, 77) << "" << false;
    QTest::newRow("Label2") << "Label2" << QRect(115, 38, 32, 16) << "- - ->" << true;
    QTest::newRow("Label3") << "Label3" << QRect(115, 51, 32, 16) << "- - ->" << true;
    QTest::newRow("Image1") << "Image1" << QRect(152, 16, 63, 72) << "" << false;
    QTest::newRow("Button3") << "Button3" << QRect(24, 112, 193, 33) << "C A T E G O R I A S"
                             << false;
    QTest::newRow("Button1") << "Button1" << QRect(24, 160, 105, 25) << "CONVERTER" << false;
    QTest::newRow("Image2") << "Image2" << QRect(144, 160, 68, 63) << "" << false;
    QTest::newRow("Button2") << "Button2" << QRect(24, 200, 105, 25) << "S A I R" << false;
    QTest::newRow("Panel1") << "Panel1" << QRect(0, 240, 239, 31) << "Pontos de Interesse" << true;
}

// The window is not shown here, so Panel1 still has its initial caption; start-up replaces it.
void Form1Test::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // Geometry is relative to the direct parent, so the rectangles mean window positions only
    // while the form itself is the parent.
    QCOMPARE(control->parentWidget(), form.get());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().bold(), bold);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->isEnabled());
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        // The whole caption shows, whatever font stands in for the named one.
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        // Two measures, because the last letter may reach beyond its advance width: the advance
        // has to fit, and the last inked pixel has to lie inside. Pixels count from 0, so in a
        // width of 32 the right edge may be 31 at most.
        QVERIFY2(metrics.horizontalAdvance(caption) <= room.width() &&
                     metrics.boundingRect(caption).right() < room.width(),
                 qPrintable(QString("%1 pixels wide").arg(metrics.horizontalAdvance(caption))));
        QVERIFY(metrics.height() <= room.height());
    }
}

void Form1Test::picturesAreBuiltIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("resource");
    QTest::newRow("Image1, a point marker") << "Image1" << QSize(63, 72) << ":/images/point_marker";
    QTest::newRow("Image2, a database") << "Image2" << QSize(68, 63) << ":/images/database";
    QTest::newRow("Image3, a table of places") << "Image3" << QSize(83, 77) << ":/images/places_table";
}

void Form1Test::picturesAreBuiltIn()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, resource);
    auto* picture = form->findChild<QLabel*>(name);
    QVERIFY(picture != nullptr);
    const QPixmap pixmap = picture->pixmap();
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), size);
    QCOMPARE(picture->size(), size);

    // Drawn pixel for pixel from the picture made for the screen's scale
    // (this test runs at 1x and at 2x), never a picture scaled up.
    QVERIFY(ShowAndActivate(*form));
    const int scale = qRound(picture->devicePixelRatioF());
    const QString file = scale == 1 ? resource + ".jpg" : resource + QString("@%1x.jpg").arg(scale);
    // Both images are converted to the same format, since QImage does not treat images of
    // different formats as equal.
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(file + " is missing"));
    QCOMPARE(expected.size(), size * scale);
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
}

void Form1Test::hintsShowOnlyOnTheTwoWorkButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("CONVERTER") << "Button1" << QString::fromUtf8("Conversão de Dados");
    QTest::newRow("C A T E G O R I A S") << "Button3" << "Entre as Categorias a criar";
    // An empty hint means that no tooltip may appear.
    QTest::newRow("S A I R") << "Button2" << "";
}

void Form1Test::hintsShowOnlyOnTheTwoWorkButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QVERIFY(ShowAndActivate(*form));
    // Tooltips belong to the application and not to a window, so one left from an earlier row
    // would spoil the check.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    auto* button = form->findChild<QPushButton*>(name);
    QCOMPARE(button->toolTip(), hint);
    // What the toolkit does when the pointer rests on the button.
    const QPoint inside(5, 5);
    // Sent directly, so the test depends neither on the real pointer nor on the delay before a
    // tooltip.
    QHelpEvent rest(QEvent::ToolTip, inside, button->mapToGlobal(inside));
    QApplication::sendEvent(button, &rest);
    if (hint.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), hint);
    }
    QToolTip::hideText();
}

void Form1Test::tabMovesThroughCategoriesExitConvert()
{
    QVERIFY(ShowAndActivate(*form));
    // focusWidget() is null until the window is active, and the key clicks below go to whatever it
    // returns.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), form->Button3);
    // Starting from Button3, three presses of Tab lead through the exit and convert buttons and
    // back to the start.
    const QList<QWidget*> order{form->Button2, form->Button1, form->Button3};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The pictures, labels and panel take no focus.
    for (auto* label : form->findChildren<QLabel*>())
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void Form1Test::enterAfterStartUpPressesCategories_data()
{
    QTest::addColumn<int>("key");
    // Qt gives Return and the keypad's Enter separate key codes, so each needs its own row.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void Form1Test::enterAfterStartUpPressesCategories()
{
    QFETCH(int, key);
    // Queued before the key press, which opens the prompt at once. Cancelling it ends the entry,
    // so exactly one prompt is expected below.
    dialogs->Cancel();
    QVERIFY(ShowAndActivate(*form));
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), form->Button3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(dialogs->Prompts(), QStringList{"Quantas Categorias a criar? (1 a 10)"});
    QCOMPARE(dialogs->shown.first().caption, QString("Categorias de POIs"));
}

void Form1Test::panelCaptionFollowsTheMode()
{
    // Must come before ShowAndActivate, which lets start-up choose the mode and change the
    // caption.
    QCOMPARE(form->Panel1->text(), QString::fromUtf8(Expected::PanelInitial));
    QCOMPARE(form->Panel1->alignment(), Qt::AlignCenter);
    QVERIFY(ShowAndActivate(*form));
    QCOMPARE(form->Panel1->text(), QString::fromUtf8(Expected::PanelNewDatabase));
    QCOMPARE(form->UpdateMode, 0);
    QCOMPARE(form->KmlFileName, QByteArray("iGO.kml"));
    // With no database in the folder, start-up has nothing to tell the user.
    QVERIFY(dialogs->shown.isEmpty());
    // Activation happens again after every dialog; the handler does not.
    QEvent again(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &again);
    // Gives work that was put off to the event loop time to run before checking that no dialog
    // came.
    QTest::qWait(50);
    QVERIFY(dialogs->shown.isEmpty());
}

// The click closes the window without a question, and the folder is still empty: neither start-up
// nor exit leaves a file behind.
void Form1Test::exitClosesAtOnce()
{
    QVERIFY(ShowAndActivate(*form));
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QVERIFY(dialogs->shown.isEmpty());
    QVERIFY(DirectoryEntries().isEmpty());
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
