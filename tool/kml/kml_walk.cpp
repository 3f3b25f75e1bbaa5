#include "kml/kml_walk.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/interruption.h"
#include "kml/kml_coordinates.h"
#include "kml/kml_local_names.h"
#include "messages.h"
#include "process_objects.h"
#include "records/poi_text.h"
#include "text/printable.h"
#include "text/text_conversion.h"
#include "text/utf8_continuation.h"
#include "xml/xml_char_class.h"

namespace {

// The group that a folder's placemarks go into, made at the first of them.
struct FolderGroup {
    char16_t* name;  // composed name; owned here until the group takes it
    bool nameCut;
    int32_t index;   // position in groupList; -1 while no group is made
};

// KML has two kinds of container, and real files nest both.
bool IsFolderLike(const XmlNode* node)
{
    return HasLocalName(node, "Folder") || HasLocalName(node, "Document");
}

// The text of the first child of that local name; null when there is no
// such child or it holds no text (an empty CDATA section counts as none).
const char* ChildText(const XmlNode* node, const char* name)
{
    const XmlNode* child = FindLocalChild(node, name);
    if (child == nullptr || child->value == nullptr || child->value[0] == '\0')
        return nullptr;
    return child->value;
}

void ReportOutOfMemory()
{
    std::printf(OutOfMemoryMessage);
}

// Utf8ToUtf16 of a text that may be absent. False only when memory ran out.
bool ConvertText(const char* text, char16_t** converted)
{
    *converted = text != nullptr ? Utf8ToUtf16(text) : nullptr;
    return text == nullptr || *converted != nullptr;
}

// A stored text holds at most kMaxTextUnits units; cutting here, where the
// text comes from, lets the warning name it. The cut never splits a
// surrogate pair. True when the text was cut.
bool CutToStoredLength(char16_t* text)
{
    if (text == nullptr)
        return false;
    int32_t units = StoredTextUnits(text);
    if (text[units] == 0)
        return false;
    text[units] = 0;
    return true;
}

// A coordinates text shown in a message: its first line, at most 64 bytes,
// up to the first control character.
int ShownLength(const char* text)
{
    int length = 0;
    while (length < 64 && static_cast<unsigned char>(text[length]) >= 0x20 && text[length] != 0x7F)
        ++length;
    return length;
}

// A link shown in a message: without the white space around it, which is no
// part of an address, and at most this many bytes, so that a long query
// string cannot drown the advice that follows it.
const size_t kShownHrefBytes = 200;

// Copies href, trimmed and cut so, into shown (room for kShownHrefBytes + 1
// bytes); a character that does not fit whole is left out.
void CopyShownHref(const char* href, char* shown)
{
    while (XmlIs(*href, kXmlSpace))
        ++href;
    size_t length = std::strlen(href);
    while (length > 0 && XmlIs(href[length - 1], kXmlSpace))
        --length;
    if (length > kShownHrefBytes) {
        length = kShownHrefBytes;
        while (length > 0 && IsUtf8Continuation(static_cast<unsigned char>(href[length])))
            --length;
    }
    std::memcpy(shown, href, length);
    shown[length] = '\0';
}

// "<enclosing>_<own>", own possibly absent, as a new text; null when memory
// ran out.
char16_t* ComposeName(const char16_t* enclosing, const char16_t* own)
{
    size_t enclosingLength = static_cast<size_t>(Utf16Length(enclosing));
    size_t ownLength = static_cast<size_t>(Utf16Length(own));
    char16_t* text = new (std::nothrow) char16_t[enclosingLength + 1 + ownLength + 1];
    if (text == nullptr)
        return nullptr;
    std::memcpy(text, enclosing, sizeof(char16_t) * enclosingLength);
    text[enclosingLength] = u'_';
    if (ownLength > 0)
        std::memcpy(text + enclosingLength + 1, own, sizeof(char16_t) * ownLength);
    text[enclosingLength + 1 + ownLength] = 0;
    return text;
}

bool MakeGroup(FolderGroup* folder)
{
    PoiGroup* group = new (std::nothrow) PoiGroup;
    if (group == nullptr)
        return false;
    group->InitNew(folder->name);
    int32_t index = groupList.Add(group);
    if (index < 0) {
        group->name = nullptr;  // still ours: freed with the folder
        delete group;
        return false;
    }
    folder->index = index;
    if (folder->nameCut)
        std::printf(FolderNameCutMessage, Printable(folder->name).Text());
    return true;
}

// The coordinates text of the first Point, in document order, among the
// children of a MultiGeometry and of the MultiGeometries nested in it, that
// has one; null when none has. Files label a shape this way: a Point beside
// the Polygon of a border, a capital beside its state.
const char* MultiGeometryCoordinates(const XmlNode* multiGeometry)
{
    for (int32_t i = 0; i < multiGeometry->children.Count(); ++i) {
        const XmlNode* child = multiGeometry->children.At(i);
        const char* coordinates = nullptr;
        if (HasLocalName(child, "Point"))
            coordinates = ChildText(child, "coordinates");
        else if (HasLocalName(child, "MultiGeometry"))
            coordinates = MultiGeometryCoordinates(child);
        if (coordinates != nullptr)
            return coordinates;
    }
    return nullptr;
}

// A placemark's coordinates text: its Point child's when it has one (even an
// empty one), else its MultiGeometry child's first; null when there is none.
const char* PlacemarkCoordinates(const XmlNode* placemark)
{
    const XmlNode* point = FindLocalChild(placemark, "Point");
    if (point != nullptr)
        return ChildText(point, "coordinates");
    const XmlNode* multiGeometry = FindLocalChild(placemark, "MultiGeometry");
    return multiGeometry != nullptr ? MultiGeometryCoordinates(multiGeometry) : nullptr;
}

// The href of a NetworkLink: in its Link, or in its Url in KML 2.0 files.
const char* LinkHref(const XmlNode* networkLink)
{
    static const char* const kHolders[] = {"Link", "Url"};
    for (const char* holder : kHolders) {
        const XmlNode* link = FindLocalChild(networkLink, holder);
        const char* href = link != nullptr ? ChildText(link, "href") : nullptr;
        if (href != nullptr)
            return href;
    }
    return nullptr;
}

// The first href, in document order, of the NetworkLinks in and below node;
// null when none has one.
const char* FirstLinkHref(const XmlNode* node)
{
    if (HasLocalName(node, "NetworkLink"))
        return LinkHref(node);
    for (int32_t i = 0; i < node->children.Count(); ++i) {
        const char* href = FirstLinkHref(node->children.At(i));
        if (href != nullptr)
            return href;
    }
    return nullptr;
}

// One placemark into one label of the folder's group. False stops the walk.
bool EncodePlacemark(XmlNode* placemark, FolderGroup* folder)
{
    const char* nameText = ChildText(placemark, "name");
    const char* descriptionText = ChildText(placemark, "description");
    const char* coordinates = PlacemarkCoordinates(placemark);
    if (coordinates == nullptr) {
        // A LineString, a Polygon or an empty Point: nothing this database can hold.
        std::printf(PlacemarkSkippedMessage, Printable(nameText).Text(), Printable(folder->name).Text());
        return true;
    }

    int32_t longitude = 0;
    int32_t latitude = 0;
    CoordinatesResult parsed = ParseCoordinates(coordinates, &longitude, &latitude);
    if (parsed != CoordinatesOk) {
        std::printf(CoordinatesRefusedMessage,
                    parsed == CoordinatesOutOfRange ? CoordinatesOutOfRangeKind : BadCoordinatesKind,
                    ShownLength(coordinates), coordinates, Printable(nameText).Text(), Printable(folder->name).Text());
        return false;
    }

    if (folder->index < 0 && !MakeGroup(folder)) {
        ReportOutOfMemory();
        return false;
    }

    // A placemark without a description gets an empty one, not an absent one.
    NewLabelList::Added added = newLabelList.Add(folder->index, nameText,
                                                 descriptionText != nullptr ? descriptionText : "", longitude, latitude);
    if (added.nameCut)
        std::printf(PlacemarkNameCutMessage, Printable(nameText).Text(), Printable(folder->name).Text());
    if (added.descriptionCut)
        std::printf(DescriptionCutMessage, Printable(nameText).Text(), Printable(folder->name).Text());
    if (!added.stored) {
        ReportOutOfMemory();
        return false;
    }
    return true;
}

// How the Folder and Document children of a walked element are walked.
enum class InnerFolders {
    // As folders of their own, named under the given enclosing name.
    Nested,
    // As containers: the root's children, each walked as a file's one
    // container is.
    Containers,
};

// The placemarks of node go into folder's group; its folders are walked as
// inner says, named under enclosingForFolders when nested.
bool EncodeChildren(XmlNode* node, FolderGroup* folder, InnerFolders inner, const char16_t* enclosingForFolders)
{
    for (int32_t i = 0; i < node->children.Count(); ++i) {
        if (Interrupted())
            return false;
        XmlNode* child = node->children.At(i);
        if (HasLocalName(child, "Placemark")) {
            if (!EncodePlacemark(child, folder))
                return false;
            // Nothing reads a placemark's elements again (the node itself
            // stays for HoldsPlacemark): their memory goes back now, to the
            // labels that follow, rather than the whole tree and every label
            // standing in memory at once.
            child->ReleaseContent();
        } else if (IsFolderLike(child)) {
            bool walked = inner == InnerFolders::Containers ? EncodeContainer(child)
                                                            : EncodeFolder(enclosingForFolders, child);
            if (!walked)
                return false;
        }
    }
    return true;
}

// Walks node with a group of the given name (taken over); the name goes to
// the group when one is made, else it is freed here. Nested folders compose
// their names with it only when composed is set.
bool EncodeGroupOf(XmlNode* node, char16_t* name, InnerFolders inner, bool composed)
{
    FolderGroup folder = {name, CutToStoredLength(name), -1};
    bool ok = EncodeChildren(node, &folder, inner, composed ? folder.name : nullptr);
    if (folder.index < 0)
        delete[] folder.name;
    return ok;
}

// The group of a container or of the root: named after its own name child,
// without an "encoding" line.
bool EncodeNamedAfterOwnName(XmlNode* node, InnerFolders inner)
{
    char16_t* name = nullptr;
    if (!ConvertText(ChildText(node, "name"), &name)) {
        ReportOutOfMemory();
        return false;
    }
    return EncodeGroupOf(node, name, inner, false);
}

}  // namespace

bool IsKmlRoot(const XmlNode* root)
{
    return HasLocalName(root, "kml") || IsFolderLike(root);
}

bool EncodeRoot(XmlNode* root)
{
    return EncodeNamedAfterOwnName(root, InnerFolders::Containers);
}

bool EncodeContainer(XmlNode* container)
{
    return EncodeNamedAfterOwnName(container, InnerFolders::Nested);
}

bool EncodeFolder(const char16_t* enclosingName, XmlNode* folder)
{
    const char* nameText = ChildText(folder, "name");
    std::printf(EncodingFolderLine, Printable(nameText).Text());
    char16_t* name = nullptr;
    if (!ConvertText(nameText, &name)) {
        ReportOutOfMemory();
        return false;
    }
    // A folder without a name under a named one is "<enclosing>_"; below a
    // group name that is absent a folder is named alone, as at the top.
    if (enclosingName != nullptr) {
        char16_t* composed = ComposeName(enclosingName, name);
        delete[] name;
        if (composed == nullptr) {
            ReportOutOfMemory();
            return false;
        }
        name = composed;
    }
    return EncodeGroupOf(folder, name, InnerFolders::Nested, true);
}

bool HoldsPlacemark(const XmlNode* node)
{
    return FindLocalDescendant(node, "Placemark") != nullptr;
}

bool RefusesFileWithoutPlacemarks(const XmlNode* root)
{
    if (HoldsPlacemark(root))
        return false;
    // Old files and some exporters give their features elements of their own
    // names with Point children.
    if (FindLocalDescendant(root, "Point") != nullptr) {
        std::printf(PointsOutsidePlacemarksMessage);
        return true;
    }
    // What web map makers give for "download KML": the real content is
    // behind the link.
    if (FindLocalDescendant(root, "NetworkLink") != nullptr) {
        char shown[kShownHrefBytes + 1];
        const char* href = FirstLinkHref(root);
        CopyShownHref(href != nullptr ? href : "", shown);
        std::printf(OnlyLinksMessage, Printable(shown).Text());
        return true;
    }
    return false;
}
