#include "platform/platform_texts.h"

#include <QDialog>

#include "review_dialog.h"
#include "texts.h"

namespace PlatformTexts {
const char* const YesButton = YesButtonCaption;
const char* const NoButton = NoButtonCaption;
const char* const CancelButton = CancelButtonCaption;
const char* const ContinueButton = ContinueButtonCaption;
const char* const RetryButton = RetryButtonCaption;
const char* const PointsWritten = PointsWrittenLine;
const char* const DiskFull = DiskFullReason;
}  // namespace PlatformTexts

bool ExecReviewWindow(const ReviewData& data, QWidget* parent)
{
    ReviewDialog dialog(data, parent);
    return dialog.exec() == QDialog::Accepted;
}
