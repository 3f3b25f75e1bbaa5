#ifndef LUMTRA_KML_KML_WALK_H
#define LUMTRA_KML_KML_WALK_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "xml/xml_content_handler.h"
#include "xml/xml_parser.h"

// The walk over a KML file as the reader reads it, which fills groupList and
// newLabelList. It keeps no tree: only the open elements, the placemark being
// read, the folders met and the lines it has to print.
//
// The file's root is read when it is kml, or a Document or Folder standing
// as the root, as some programs write it (by local name). Each Folder or
// Document child of the root is a container: its placemarks form one group
// named after its own name, without an "encoding" line, and its folders are
// named alone. The placemarks standing straight under the root form one group
// of their own, named after the root's name. Every other Folder or Document
// below prints "encoding <name>..." where it starts and names its group
// "<enclosing>_<name>" (or "<name>" below a container). Groups are made when
// a folder's first usable placemark is met, so a nested folder that comes
// before its parent's first placemark gets the lower index.
//
// Nothing is printed while the file is read: a folder's name may follow its
// placemarks, and a file that proves malformed further on gives only the
// reader's message. The lines (progress, warnings and the refusal that stops
// the walk: bad coordinates, memory exhausted) are kept in order and printed
// by Finish.
class KmlWalk : public XmlContentHandler {
public:
    KmlWalk();
    ~KmlWalk() override;
    KmlWalk(const KmlWalk&) = delete;
    KmlWalk& operator=(const KmlWalk&) = delete;

    bool StartElement(const char* name, size_t nameLength, bool* wantsValue) override;
    bool EndElement(std::unique_ptr<char[]> value) override;
    // The reader stops only when the walk sees Interrupted().
    const char* Error() const override;

    // After the whole file was read without fault: prints why it cannot be
    // encoded (not KML, no content, no placemarks but points or links), or
    // the walk's lines and then the refusal, if any, or "No points" when no
    // placemark became a point. True when the labels are to be written.
    bool Finish();

    struct Folder;
    struct Entry;

private:
    // What an open element is to the walk.
    enum class Role : uint8_t {
        Other,
        // The root, a container or a folder: its placemarks form a group.
        Group,
        GroupName,
        Placemark,
        PlacemarkName,
        Description,
        // The placemark's Point, or a Point of its MultiGeometry.
        Point,
        MultiGeometry,
        Coordinates,
        NetworkLink,
        Link,
        Url,
        Href,
    };
    struct Open {
        Role role;
        uint8_t seen;          // which first children were met (kSeen...)
        bool inMultiGeometry;  // a Point, its coordinates: the MultiGeometry's; an href: a Url's
        int32_t folder;        // a Group: its folder
    };

    bool Log(uint8_t kind, int32_t folder, const char* name, const char* shown, int shownLength, uint8_t detail);
    void Stop(int32_t folder);
    int32_t AddFolder(int32_t parent, uint8_t kind);
    void EndPlacemark();
    bool MakeGroup(int32_t folder);
    bool Resolve(int32_t folder);

    // The reader reports no element deeper than its bound.
    Open open[XmlParser::kMaxDepth];
    int depth;
    uint32_t elementsSinceCheck;

    std::unique_ptr<char[]> rootName;
    bool rootIsKml;
    int32_t rootChildren;
    bool holdsPlacemark;
    bool holdsPoint;
    bool holdsNetworkLink;
    std::unique_ptr<char[]> firstHref;

    std::unique_ptr<Folder[]> folders;
    int32_t folderCount;
    int32_t folderCapacity;

    std::unique_ptr<Entry[]> entries;
    int32_t entryCount;
    int32_t entryCapacity;

    // The walk has stopped at a refusal; the file is still read through.
    bool stopped;

    // The placemark being read: its first name, description, Point and
    // MultiGeometry children's texts.
    struct Placemark {
        std::unique_ptr<char[]> name;
        std::unique_ptr<char[]> description;
        bool hasPoint = false;
        std::unique_ptr<char[]> pointCoordinates;
        std::unique_ptr<char[]> multiGeometryCoordinates;
        int32_t folder = -1;
    } placemark;

    // The NetworkLink being read: the first href of its Link and of its Url.
    int networkLinkDepth;
    std::unique_ptr<char[]> linkHref;
    std::unique_ptr<char[]> urlHref;
};

#endif
