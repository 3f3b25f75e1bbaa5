#ifndef FAROVI_TESTS_SCRIPTED_DIALOGS_H
#define FAROVI_TESTS_SCRIPTED_DIALOGS_H

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/user_dialogs.h"
#include "review_data.h"

// Dialogs answered from a script: each InputBox takes the next answer given
// with Type or Cancel (with none left it is recorded as unexpected and yields
// the default). Everything shown is recorded in order.
class ScriptedDialogs : public UserDialogs {
public:
    enum class Kind { Message, Input, Error, Wait, Question, GoOnOrStop, Review };
    struct Shown {
        Kind kind;
        QString caption;  // Input: its caption; Wait: its label
        QString text;     // Message, Error: the text; Input: the prompt
    };

    void Type(const QString& answer) { answers.append({answer, false}); }
    void Cancel() { answers.append({QString(), true}); }
    // The answers to AskYesNo, in order; with none left it answers "Não"
    // and counts as unexpected.
    void AnswerYesNo(bool yes) { yesNoAnswers.append(yes); }
    // The answers to ReviewPoints, in order: true for "Gravar". With none
    // left it answers "Gravar", as the OK of the box the review replaced.
    void AnswerReview(bool store) { reviewAnswers.append(store); }
    // The answers to AskContinue, in order; with none left it answers
    // "Continuar", as Enter does, and counts as unexpected.
    void AnswerContinue(bool goOn) { continueAnswers.append(goOn); }

    void ShowMessage(const QString& text) override;
    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& defaultText) override;
    void ShowError(const QString& text) override;
    void WaitForTool(ToolRun& run, const QString& label, bool showOutput) override;
    bool AskYesNo(const QString& text) override;
    bool ReviewPoints(const ReviewData& data) override;
    bool AskContinue(const QString& text) override;
    // Recorded as a question; answered from the AnswerYesNo answers, "Sim"
    // standing for "Tentar de novo".
    bool AskRetry(const QString& text) override;

    QList<Shown> shown;
    // Texts of the messages, in order.
    QStringList Messages() const;
    QStringList Prompts() const;
    QStringList Errors() const;
    QStringList Questions() const;
    // The texts shown by AskContinue.
    QStringList GoOnOrStopTexts() const;
    // The tool output shown while waiting with showOutput.
    QStringList toolOutput;
    int unansweredInputs = 0;
    int unansweredQuestions = 0;
    // What each review showed (shared with the caller's lists, not copied).
    QList<ReviewData> reviews;
    int unansweredContinues = 0;
    // Each WaitForTool stops a running tool, as "Cancelar" does, once it has
    // printed its first line (when it has started to work).
    bool cancelTools = false;
    // Called with the text of each message while it is shown.
    std::function<void(const QString&)> onMessage;
    // Called with the text of each question (AskYesNo, AskRetry) before it
    // is answered.
    std::function<void(const QString&)> onQuestion;
    // Called with each review while it is shown, before it is answered.
    std::function<void(const ReviewData&)> onReview;
    int answersLeft() const { return int(answers.size()); }

private:
    struct Answer {
        QString text;
        bool cancel;
    };
    QList<Answer> answers;
    QList<bool> yesNoAnswers;
    QList<bool> reviewAnswers;
    QList<bool> continueAnswers;
};

#endif
