/*
 * Classifies one line of the encoder's output by how it begins; the match is case-sensitive, and
 * the rest of the line plays no part.
 */
#include "tool_warnings.h"

CutText CutTextOf(const QString& line)
{
    static const QLatin1String folderName("Folder name cut to 254 ");
    static const QLatin1String placemarkName("Placemark name cut to 254 ");
    static const QLatin1String description("Description cut to 254 ");
    if (line.startsWith(folderName) || line.startsWith(placemarkName))
        return CutText::Name;
    if (line.startsWith(description))
        return CutText::Description;
    return CutText::None;
}
