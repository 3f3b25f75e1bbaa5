#ifndef FAROVI_PLATFORM_TEXTS_H
#define FAROVI_PLATFORM_TEXTS_H

class QWidget;
struct ReviewData;

// What the platform layer shows but does not own: the front end's texts
// (frontend/texts.h) and its review window. The front end defines these
// (frontend/platform_texts.cpp), so that this folder includes nothing of it.
namespace PlatformTexts {
extern const char* const kYesButton;
extern const char* const kNoButton;
extern const char* const kCancelButton;
extern const char* const kContinueButton;
extern const char* const kRetryButton;
// %1 and %2: points written so far and in all.
extern const char* const kPointsWritten;
// A write that failed for want of room.
extern const char* const kDiskFull;
}  // namespace PlatformTexts

// Shows the review of the points (ReviewDialog) modally over parent; true
// for "Gravar".
bool ExecReviewWindow(const ReviewData& data, QWidget* parent);

#endif
