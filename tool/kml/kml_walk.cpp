#include "kml/kml_walk.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "interruption.h"
#include "kml/kml_coordinates.h"
#include "process_objects.h"
#include "records/poi_text.h"
#include "text/text_conversion.h"

namespace {

// The group that a folder's placemarks go into, made at the first of them.
struct FolderGroup {
    char16_t* name;  // composed name; owned here until the group takes it
    bool nameCut;
    int32_t index;   // position in groupList; -1 while no group is made
};

bool NameIs(const XmlNode* node, const char* name)
{
    return std::strcmp(node->name, name) == 0;
}

// KML has two kinds of container, and real files nest both.
bool IsFolderLike(const XmlNode* node)
{
    return NameIs(node, "Folder") || NameIs(node, "Document");
}

// The text of the first child of that name; null when there is no such child
// or it holds no text (an empty CDATA section counts as none).
const char* ChildText(const XmlNode* node, const char* name)
{
    const XmlNode* child = node->FindChild(name);
    if (child == nullptr || child->value == nullptr || child->value[0] == '\0')
        return nullptr;
    return child->value;
}

void ReportOutOfMemory()
{
    std::printf("Out of memory; igo.db was not changed\n");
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

// A UTF-16 name shown in a message, in UTF-8; "" when absent.
class Printable {
public:
    explicit Printable(const char16_t* text) : converted(Utf16ToUtf8(text)) {}
    ~Printable() { delete[] converted; }
    Printable(const Printable&) = delete;
    Printable& operator=(const Printable&) = delete;
    const char* Text() const { return converted != nullptr ? converted : ""; }

private:
    char* converted;
};

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// A name from the file shown in a message, as a length in bytes: whole, up
// to far more than a record keeps, but never the megabytes that a hostile
// file can hold (the front end shows the tool's lines as they come).
const int kShownNameCharacters = 1000;

int ShownNameLength(const char* text)
{
    int length = 0;
    int characters = 0;
    for (; text[length] != '\0'; ++length) {
        bool startsCharacter = (static_cast<unsigned char>(text[length]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == kShownNameCharacters)
            break;
    }
    return length;
}

// A coordinates text shown in a message: its first line, at most 64 bytes.
int ShownLength(const char* text)
{
    int length = 0;
    while (length < 64 && static_cast<unsigned char>(text[length]) >= 0x20)
        ++length;
    return length;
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
        std::printf("Folder name cut to 254 UTF-16 units: \"%s\"\n", Printable(folder->name).Text());
    return true;
}

// One placemark into one label of the folder's group. False stops the walk.
bool EncodePlacemark(XmlNode* placemark, FolderGroup* folder)
{
    const char* nameText = ChildText(placemark, "name");
    const char* descriptionText = ChildText(placemark, "description");
    const XmlNode* point = placemark->FindChild("Point");
    const char* coordinates = point != nullptr ? ChildText(point, "coordinates") : nullptr;
    if (coordinates == nullptr) {
        // A LineString, a Polygon or an empty Point: nothing this database can hold.
        std::printf("Skipping placemark \"%.*s\" in folder \"%s\": no point coordinates\n",
                    ShownNameLength(OrEmpty(nameText)), OrEmpty(nameText), Printable(folder->name).Text());
        return true;
    }

    int32_t longitude = 0;
    int32_t latitude = 0;
    CoordinatesResult parsed = ParseCoordinates(coordinates, &longitude, &latitude);
    if (parsed != CoordinatesOk) {
        std::printf("%s \"%.*s\" in placemark \"%.*s\" in folder \"%s\"; igo.db was not changed\n",
                    parsed == CoordinatesOutOfRange ? "Coordinates out of range" : "Bad coordinates",
                    ShownLength(coordinates), coordinates, ShownNameLength(OrEmpty(nameText)), OrEmpty(nameText),
                    Printable(folder->name).Text());
        return false;
    }

    if (folder->index < 0 && !MakeGroup(folder)) {
        ReportOutOfMemory();
        return false;
    }

    char16_t* name = nullptr;
    bool converted = ConvertText(nameText, &name);
    // A placemark without a description gets an empty one, not an absent one.
    char16_t* description =
        descriptionText != nullptr ? Utf8ToUtf16(descriptionText) : new (std::nothrow) char16_t[1]{0};
    PoiLabel* label = converted && description != nullptr ? new (std::nothrow) PoiLabel : nullptr;
    if (label == nullptr) {
        delete[] name;
        delete[] description;
        ReportOutOfMemory();
        return false;
    }
    if (CutToStoredLength(name))
        std::printf("Placemark name cut to 254 UTF-16 units: \"%.*s\" in folder \"%s\"\n", ShownNameLength(nameText),
                    nameText, Printable(folder->name).Text());
    if (CutToStoredLength(description))
        std::printf("Description cut to 254 UTF-16 units: placemark \"%.*s\" in folder \"%s\"\n",
                    ShownNameLength(OrEmpty(nameText)), OrEmpty(nameText), Printable(folder->name).Text());
    label->InitNew(folder->index, name, description, longitude, latitude);
    if (labelList.Add(label) < 0) {
        delete label;
        ReportOutOfMemory();
        return false;
    }
    return true;
}

// The placemarks of node go into folder's group; its folders are named under
// enclosingForFolders.
bool EncodeChildren(XmlNode* node, FolderGroup* folder, const char16_t* enclosingForFolders)
{
    for (int32_t i = 0; i < node->children.Count(); ++i) {
        if (Interrupted())
            return false;
        XmlNode* child = node->children.At(i);
        if (NameIs(child, "Placemark")) {
            if (!EncodePlacemark(child, folder))
                return false;
            // Nothing reads a placemark's elements again (the node itself
            // stays for HoldsPlacemark): their memory goes back now, to the
            // labels that follow, rather than the whole tree and every label
            // standing in memory at once.
            child->ReleaseContent();
        } else if (IsFolderLike(child)) {
            if (!EncodeFolder(enclosingForFolders, child))
                return false;
        }
    }
    return true;
}

// Walks node with a group of the given name (taken over); the name goes to
// the group when one is made, else it is freed here.
bool EncodeGroupOf(XmlNode* node, char16_t* name, bool forFolders)
{
    FolderGroup folder = {name, CutToStoredLength(name), -1};
    bool ok = EncodeChildren(node, &folder, forFolders ? folder.name : nullptr);
    if (folder.index < 0)
        delete[] folder.name;
    return ok;
}

}  // namespace

XmlNode* FindContainer(XmlNode* root)
{
    for (int32_t i = 0; i < root->children.Count(); ++i)
        if (IsFolderLike(root->children.At(i)))
            return root->children.At(i);
    // Files with the placemarks straight under the root.
    return root;
}

int EncodeContainer(XmlNode* container)
{
    char16_t* name = nullptr;
    if (!ConvertText(ChildText(container, "name"), &name)) {
        ReportOutOfMemory();
        return 0;
    }
    return EncodeGroupOf(container, name, false) ? 1 : 0;
}

int EncodeFolder(const char16_t* enclosingName, XmlNode* folder)
{
    const char* nameText = ChildText(folder, "name");
    std::printf("encoding %.*s...\n", ShownNameLength(OrEmpty(nameText)), OrEmpty(nameText));
    char16_t* name = nullptr;
    if (!ConvertText(nameText, &name)) {
        ReportOutOfMemory();
        return 0;
    }
    // A folder without a name under a named one is "<enclosing>_"; below a
    // group name that is absent a folder is named alone, as at the top.
    if (enclosingName != nullptr) {
        char16_t* composed = ComposeName(enclosingName, name);
        delete[] name;
        if (composed == nullptr) {
            ReportOutOfMemory();
            return 0;
        }
        name = composed;
    }
    return EncodeGroupOf(folder, name, true) ? 1 : 0;
}

bool HoldsPlacemark(const XmlNode* node)
{
    if (NameIs(node, "Placemark"))
        return true;
    for (int32_t i = 0; i < node->children.Count(); ++i)
        if (HoldsPlacemark(node->children.At(i)))
            return true;
    return false;
}
