#ifndef LUMTRA_MESSAGES_H
#define LUMTRA_MESSAGES_H

#include <cinttypes>

// What the converter prints on standard output, byte for byte. Farovi reads
// the progress lines and shows the others to its users, and scripts compare
// them: keep them. Each is a printf format or a piece of one. The compilers
// check a constexpr array's format against the arguments as they do a
// literal's: pass the formats to printf by name, not through a const char*,
// which would lose the check.

// The end of every encode failure's line: igo.db is as it was. A macro only
// while the lines below are composed, so that each stays one literal.
#define LUMTRA_DATABASE_NOT_CHANGED "; igo.db was not changed"
inline constexpr char DatabaseNotChanged[] = LUMTRA_DATABASE_NOT_CHANGED;

// Any argument but d, e or t. %s: the program as it was started. Ends without
// a line break, as it always has.
inline constexpr char UsageText[] =
    "Usage: %s [d|e|t]\n"
    "  d: decode iGO.db file into iGO.kml\n"
    "  e: encode iGO.kml into exising iGO.db\n"
    "  t: export tracks from iGO.db to iGO.gpx";

// %s: the file that the interrupted command leaves as it was.
inline constexpr char InterruptedMessage[] = "Interrupted; %s was not changed\n";

// Database failures. %s: SQLite's message, then the cause (one of the two
// below, or empty); %d: the result code; the last %s: the caller's suffix.
inline constexpr char DatabaseErrorMessage[] = "Database error: %s%s (code %d)%s\n";
// What SQLite's "attempt to write a readonly database" and "disk I/O error"
// leave out.
inline constexpr char ReadOnlyFolderCause[] = ": the folder of igo.db is read-only, so no journal can be made";
inline constexpr char JournalRollbackCause[] =
    ": igo.db needs the journal igo.db-journal rolled back, which needs write access to igo.db and its folder";
// Windows only: igo.db held open by another program that shares it with no
// one. %d: the result code; %s: the caller's suffix.
inline constexpr char DatabaseOpenElsewhereMessage[] = "Database error: igo.db is open in another program (code %d)%s\n";
// %s: the table; "n" before a vowel, else empty; the kind ("view", "index");
// the caller's suffix.
inline constexpr char NotATableMessage[] = "Database error: %s in igo.db is a%s %s, not a table%s\n";

// Decode (d).
inline constexpr char KmlWriteFailedMessage[] = "Unable to write igo.kml\n";
inline constexpr char CharactersReplacedMessage[] =
    "Replaced %" PRIu64 " characters that XML cannot hold with U+FFFD\n";

// Track export (t).
inline constexpr char GpxWriteFailedMessage[] = "Unable to write igo.gpx\n";

// Encode (e): reading igo.kml. The missing file's line has no line break,
// as it always had.
inline constexpr char KmlOpenFailedMessage[] = "Unable to open igo.kml";
// %s: the file read, igo.kml (or igo.kmz where there is no igo.kml).
inline constexpr char KmlReadFailedMessage[] = "Unable to read %s\n";
inline constexpr char KmlOutOfMemoryMessage[] = "Out of memory reading %s\n";
// A KMZ archive. %s: the file; then the cause.
inline constexpr char KmzWithoutKmlMessage[] = "No KML file in the archive %s" LUMTRA_DATABASE_NOT_CHANGED "\n";
inline constexpr char KmzUnreadableMessage[] =
    "Unable to read the archive %s: %s" LUMTRA_DATABASE_NOT_CHANGED "\n";
inline constexpr char NulByteMessage[] = "Parser error: NUL byte at offset %zu\n";
// %s: the encoding name that the file's declaration gives.
inline constexpr char UnsupportedEncodingMessage[] = "Parser error: unsupported encoding \"%s\"\n";
// %s: the XML reader's status text.
inline constexpr char ParserErrorMessage[] = "Parser error: %s\n";
inline constexpr char NoKmlContentMessage[] = "Parser error: no KML content\n";
// A well-formed file of another kind (GPX, XHTML, OpenStreetMap) in igo.kml's
// place. %s: the root element's name as written.
inline constexpr char NotKmlMessage[] =
    "Not a KML file: its root element is <%s>" LUMTRA_DATABASE_NOT_CHANGED "\n";

// Encode: the file's content. Names are shown through Printable.
inline constexpr char OutOfMemoryMessage[] = "Out of memory" LUMTRA_DATABASE_NOT_CHANGED "\n";
inline constexpr char NoPointsMessage[] = "No points to encode in igo.kml" LUMTRA_DATABASE_NOT_CHANGED "\n";
inline constexpr char PointsOutsidePlacemarksMessage[] =
    "No placemarks to encode in igo.kml (points outside any Placemark)" LUMTRA_DATABASE_NOT_CHANGED "\n";
// %s: the link's href, shortened.
inline constexpr char OnlyLinksMessage[] =
    "No points to encode in igo.kml: it only links to \"%s\"; download that file as igo.kml" LUMTRA_DATABASE_NOT_CHANGED
    "\n";
// %s: one of the two kinds below; %.*s: the coordinates text as far as it is
// shown; then placemark and folder.
inline constexpr char CoordinatesRefusedMessage[] =
    "%s \"%.*s\" in placemark \"%s\" in folder \"%s\"" LUMTRA_DATABASE_NOT_CHANGED "\n";
inline constexpr char CoordinatesOutOfRangeKind[] = "Coordinates out of range";
inline constexpr char BadCoordinatesKind[] = "Bad coordinates";

// Encode: warnings, after which the encode goes on. A stored text holds at
// most kMaxTextUnits (254) UTF-16 units.
inline constexpr char PlacemarkSkippedMessage[] =
    "Skipping placemark \"%s\" in folder \"%s\": no point coordinates\n";
inline constexpr char FolderNameCutMessage[] = "Folder name cut to 254 UTF-16 units: \"%s\"\n";
inline constexpr char PlacemarkNameCutMessage[] =
    "Placemark name cut to 254 UTF-16 units: \"%s\" in folder \"%s\"\n";
inline constexpr char DescriptionCutMessage[] =
    "Description cut to 254 UTF-16 units: placemark \"%s\" in folder \"%s\"\n";

// Encode: progress. %s: the folder's name, as each folder starts.
inline constexpr char EncodingFolderLine[] = "encoding %s...\n";
// Every 1000 points written: points written so far and in all. Farovi's
// progress dialog counts from these lines.
inline constexpr char SerializePoiLine[] = "SerializePoi(%d/%d)\n";

#undef LUMTRA_DATABASE_NOT_CHANGED

#endif
