#ifndef FAROVI_TOOL_WARNINGS_H
#define FAROVI_TOOL_WARNINGS_H

#include <QString>

// A text that the encoder stored shortened, as one of its output lines says:
//   Placemark name cut to 254 UTF-16 units: "..." in folder "Praias"
enum class CutText { None, Name, Description };

// Names are those of folders and of placemarks; None for every other line.
CutText CutTextOf(const QString& line);

#endif
