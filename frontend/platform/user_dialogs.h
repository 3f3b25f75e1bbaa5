#ifndef FAROVI_USER_DIALOGS_H
#define FAROVI_USER_DIALOGS_H

#include <QString>

class ToolRun;
struct ReviewData;

// The modal dialogs through which the front end talks to its user. Every
// call returns only when the user is done with the dialog; the main window
// cannot be used meanwhile. The real ones are QtDialogs; tests answer them.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The text with the application title as caption, no icon, one button "OK".
    virtual void ShowMessage(const QString& text) = 0;

    // caption in the title bar, prompt as a word-wrapped label, one edit field
    // holding defaultText, selected, that takes at most 255 characters, and
    // the buttons "OK" (default) and "Cancel". OK yields the field's text;
    // Cancel or closing the dialog yields defaultText.
    virtual QString InputBox(const QString& caption, const QString& prompt,
                             const QString& defaultText) = 0;

    // The error report: the text with the application title as caption and
    // the error icon.
    virtual void ShowError(const QString& text) = 0;

    // Returns once run is no longer running (at once when it never started or
    // has ended already). Meanwhile a modal progress dialog shows label, the
    // points written so far and, with showOutput, the tool's output lines as
    // they come. Its "Cancelar" (or Esc, or closing it) stops the run
    // (ToolRun::Stop); the call still returns only once the run has ended.
    virtual void WaitForTool(ToolRun& run, const QString& label, bool showOutput) = 0;

    // A question with the application title as caption and the buttons "Sim"
    // and "Não"; true for "Sim". "Não", the default button, is also what
    // Esc and closing the dialog answer: the answer that changes less.
    virtual bool AskYesNo(const QString& text) = 0;

    // The review of the points before they are stored (ReviewDialog): true
    // for "Gravar" (also Enter), false for "Voltar" (also Esc and closing
    // the window). data must outlive the call.
    virtual bool ReviewPoints(const ReviewData& data) = 0;
    // The text with the application title as caption and the buttons
    // "Continuar" (the default button, Enter) and "Cancelar" (also Esc and
    // closing the dialog); true for "Continuar".
    virtual bool AskContinue(const QString& text) = 0;
    // A failure that may pass (a file held by another program): the text with
    // the application title as caption and the buttons "Tentar de novo" and
    // "Cancelar"; true for "Tentar de novo". "Cancelar" is the default, and
    // what Esc and closing the dialog answer.
    virtual bool AskRetry(const QString& text) = 0;
};

#endif
