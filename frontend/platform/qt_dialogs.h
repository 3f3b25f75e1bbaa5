#ifndef FAROVI_QT_DIALOGS_H
#define FAROVI_QT_DIALOGS_H

#include "platform/user_dialogs.h"

// The front end's dialogs on Qt Widgets. The caption of the messages is the
// application's display name (the title set at start-up).
class QtDialogs : public UserDialogs {
public:
    void ShowMessage(const QString& text) override;
    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& defaultText) override;
    void ShowError(const QString& text) override;
    void WaitForTool(ToolRun& run, const QString& label, bool showOutput) override;
    bool AskYesNo(const QString& text) override;
    bool ReviewPoints(const ReviewData& data) override;
    bool AskContinue(const QString& text) override;
    bool AskRetry(const QString& text) override;
};

#endif
