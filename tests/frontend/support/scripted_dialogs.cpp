/*
 * Answers the program's dialogs from queues filled beforehand, without showing a window. Each call
 * is first recorded in shown with its kind, then takes the next answer from its queue; the text
 * lists are filtered from that one record, in call order. An empty queue gives a fixed default, so
 * a run does not block on a missing answer.
 */
#include "scripted_dialogs.h"

#include <QEventLoop>
#include <QTimer>

#include "platform/tool_run.h"

void ScriptedDialogs::ShowMessage(const QString& text)
{
    shown.append({Kind::Message, QString(), text});
    if (onMessage)
        onMessage(text);
}

QString ScriptedDialogs::InputBox(const QString& caption, const QString& prompt,
                                  const QString& defaultText)
{
    shown.append({Kind::Input, caption, prompt});
    if (answers.isEmpty()) {
        ++unansweredInputs;
        return defaultText;
    }
    const Answer answer = answers.takeFirst();
    // A cancelled box returns the default text as an unanswered one does, but uses up its answer
    // and is not counted in unansweredInputs.
    return answer.cancel ? defaultText : answer.text;
}

void ScriptedDialogs::ShowError(const QString& text)
{
    shown.append({Kind::Error, QString(), text});
}

void ScriptedDialogs::WaitForTool(ToolRun& run, const QString& label, bool showOutput)
{
    shown.append({Kind::Wait, label, QString()});
    // A run that has already ended is not waited for, and only its output is collected.
    if (run.IsRunning()) {
        if (cancelTools && !run.OutputLines().isEmpty())
            run.Stop();
        else if (cancelTools)
            QObject::connect(&run, &ToolRun::lineRead, &run, &ToolRun::Stop);
        QEventLoop loop;
        QObject::connect(&run, &ToolRun::finished, &loop, &QEventLoop::quit);
        // Gives up after a minute if finished never comes; the timer is bound to loop and goes
        // with it.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (showOutput)
        toolOutput += run.OutputLines();
}

static QStringList TextsOf(const QList<ScriptedDialogs::Shown>& shown, ScriptedDialogs::Kind kind)
{
    QStringList texts;
    for (const ScriptedDialogs::Shown& item : shown) {
        if (item.kind == kind)
            texts.append(item.text);
    }
    return texts;
}

QStringList ScriptedDialogs::Messages() const
{
    return TextsOf(shown, Kind::Message);
}

QStringList ScriptedDialogs::Prompts() const
{
    return TextsOf(shown, Kind::Input);
}

QStringList ScriptedDialogs::Errors() const
{
    return TextsOf(shown, Kind::Error);
}

QStringList ScriptedDialogs::Questions() const
{
    return TextsOf(shown, Kind::Question);
}

bool ScriptedDialogs::AskYesNo(const QString& text)
{
    shown.append({Kind::Question, QString(), text});
    // The hook runs before the queue is looked at, so an answer it adds can serve this very
    // question.
    if (onQuestion)
        onQuestion(text);
    if (yesNoAnswers.isEmpty()) {
        ++unansweredQuestions;
        return false;
    }
    return yesNoAnswers.takeFirst();
}

bool ScriptedDialogs::ReviewPoints(const ReviewData& data)
{
    shown.append({Kind::Review, QString(), QString()});
    reviews.append(data);
    if (onReview)
        onReview(data);
    // No answer left means accepted, and unlike the other questions this is not counted.
    return reviewAnswers.isEmpty() || reviewAnswers.takeFirst();
}

bool ScriptedDialogs::AskContinue(const QString& text)
{
    shown.append({Kind::GoOnOrStop, QString(), text});
    if (continueAnswers.isEmpty()) {
        ++unansweredContinues;
        // Going on is the default here, where AskYesNo defaults to no.
        return true;
    }
    return continueAnswers.takeFirst();
}

QStringList ScriptedDialogs::GoOnOrStopTexts() const
{
    return TextsOf(shown, Kind::GoOnOrStop);
}

bool ScriptedDialogs::AskRetry(const QString& text)
{
    // Shares the yes/no queue, so retries are recorded as questions and take their answers in turn
    // with them.
    return AskYesNo(text);
}
