#ifndef FAROVI_TESTS_MODAL_ANSWERER_H
#define FAROVI_TESTS_MODAL_ANSWERER_H

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the real modal dialogs while a test waits inside them: every few
// milliseconds it hands a newly shown modal dialog to the next handler.
// The converter's progress dialog closes by itself: it is not handed on, only
// its output text is recorded (progressTexts) and whileProgress, when set, is
// called with it each time it is looked at (to cancel it at some moment).
class ModalAnswerer : public QObject {
public:
    using Handler = std::function<void(QWidget*)>;

    ModalAnswerer();

    void Then(Handler handler) { handlers.append(std::move(handler)); }
    int Pending() const { return int(handlers.size()); }

    // Window titles of the dialogs handed on, in order.
    QStringList titles;
    QStringList progressTexts;
    Handler whileProgress;
    int progressDialogsSeen = 0;

private:
    void Poll();

    QTimer timer;
    QList<Handler> handlers;
};

// Handlers for the usual answers.
// A message box: records its text into *text (when given) and presses OK.
ModalAnswerer::Handler PressOk(QString* text = nullptr);
// An input box: types answer and presses Enter.
ModalAnswerer::Handler TypeAndEnter(const QString& answer);
// The review of the points: records its heading into *heading (when given)
// and presses "Gravar" (store) or "Voltar".
ModalAnswerer::Handler PressReviewButton(bool store, QString* heading = nullptr);
// A message box: records its text and its buttons' captions (when given) and
// presses key on it (Qt::Key_Return, Qt::Key_Escape).
ModalAnswerer::Handler PressKey(int key, QString* text = nullptr, QStringList* buttons = nullptr);

#endif
