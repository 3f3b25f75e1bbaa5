#ifndef LUMTRA_TESTS_WINDOWS_KML_BUILDER_H
#define LUMTRA_TESTS_WINDOWS_KML_BUILDER_H

#include <string>

// Small KML files for the Windows tests, in the layout the decoder writes.
inline std::string KmlPlacemark(const std::string& name, const std::string& coordinates)
{
    return "<Placemark><name>" + name + "</name><Point><coordinates>" + coordinates +
           "</coordinates></Point></Placemark>\n";
}

inline std::string KmlFolder(const std::string& name, const std::string& placemarks)
{
    return "<Folder><name>" + name + "</name>\n" + placemarks + "</Folder>\n";
}

inline std::string KmlFile(const std::string& folders)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
           "<Folder><name>iGO POI</name>\n" + folders + "</Folder>\n</kml>\n";
}

// count placemarks named "<prefix> <i>" in ten folders "<prefix> folder <k>",
// placemark i in folder i % 10.
inline std::string KmlOfPlacemarks(const std::string& prefix, int count)
{
    std::string folders;
    for (int folder = 0; folder < 10; ++folder) {
        std::string placemarks;
        for (int i = folder; i < count; i += 10)
            placemarks += KmlPlacemark(prefix + " " + std::to_string(i), std::to_string(i % 170) + ".25,38.5,0");
        folders += KmlFolder(prefix + " folder " + std::to_string(folder), placemarks);
    }
    return KmlFile(folders);
}

#endif
