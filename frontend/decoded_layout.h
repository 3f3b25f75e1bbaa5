#ifndef FAROVI_DECODED_LAYOUT_H
#define FAROVI_DECODED_LAYOUT_H

// The lines of the converter's decoded file (lumtra d), which Farovi reads,
// cuts and writes on in the same layout: the document, the outer folder, and
// one folder per group, indented, its name line first and its placemarks
// indented further:
//
//   <Folder>
//   <name>iGO POI</name>
//     <Folder>
//       <name>Restaurantes</name>
//       <Placemark>
//         <name>Ponto A</name>
//         <description></description>
//         <Point>
//           <coordinates>-8.611,41.146,0</coordinates>
//         </Point>
//       </Placemark>
//     </Folder>
//   </Folder>
//   </kml>
//
// Every group's closing line is indented, so the first line that begins with
// kOuterFolderEnd closes the outer folder.
namespace DecodedLayout {

// The first four lines of the file, up to the outer folder's name.
inline constexpr const char* kDocumentStart[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">",
    "<Folder>",
    "<name>iGO POI</name>",
};
inline constexpr char kOuterFolderEnd[] = "</Fold";
inline constexpr char kFolderEnd[] = "</Folder>";
inline constexpr char kDocumentEnd[] = "</kml>";

inline constexpr char kGroupStart[] = "  <Folder>";
inline constexpr char kGroupEnd[] = "  </Folder>";
inline constexpr char kGroupNameStart[] = "    <name>";
inline constexpr char kPlacemarkStart[] = "    <Placemark>";
inline constexpr char kPlacemarkEnd[] = "    </Placemark>";
inline constexpr char kPointNameStart[] = "      <name>";
inline constexpr char kNoDescription[] = "      <description></description>";
inline constexpr char kPointStart[] = "      <Point>";
inline constexpr char kPointEnd[] = "      </Point>";
inline constexpr char kCoordinatesStart[] = "        <coordinates>";
// After the longitude and the latitude: no altitude.
inline constexpr char kCoordinatesTail[] = ",0</coordinates>";
inline constexpr char kCoordinatesEnd[] = "</coordinates>";
inline constexpr char kNameEnd[] = "</name>";

}  // namespace DecodedLayout

#endif
