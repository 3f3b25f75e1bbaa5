/*
 * Passes the application's captions on under the PlatformTexts names, and runs its review dialog
 * modally for a caller that needs only a yes or no: true when the dialog was accepted.
 */
#include "platform/platform_texts.h"

#include <QDialog>

#include "review_dialog.h"
#include "texts.h"

namespace PlatformTexts {
const char* const kYesButton = YesButtonCaption;
const char* const kNoButton = NoButtonCaption;
const char* const kCancelButton = CancelButtonCaption;
const char* const kContinueButton = ContinueButtonCaption;
const char* const kRetryButton = RetryButtonCaption;
const char* const kPointsWritten = PointsWrittenLine;
const char* const kDiskFull = DiskFullReason;
}  // namespace PlatformTexts

bool ExecReviewWindow(const ReviewData& data, QWidget* parent)
{
    ReviewDialog dialog(data, parent);
    return dialog.exec() == QDialog::Accepted;
}
