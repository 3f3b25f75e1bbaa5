#include "kml/kml_walk.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "kml/kml_coordinates.h"
#include "kml/kml_local_names.h"
#include "messages.h"
#include "platform/interruption.h"
#include "process_objects.h"
#include "records/poi_text.h"
#include "text/printable.h"
#include "text/text_conversion.h"
#include "text/utf8_continuation.h"
#include "xml/xml_char_class.h"
#include "xml/xml_parser.h"

namespace {

// The first child of each kind is the one read: later ones are not looked at.
enum : uint8_t {
    kSeenName = 1,
    kSeenDescription = 2,
    kSeenPoint = 4,
    kSeenMultiGeometry = 8,
    kSeenCoordinates = 16,
    kSeenLink = 32,
    kSeenUrl = 64,
    kSeenHref = 128,
};

// How a folder's group is named.
enum FolderKind : uint8_t {
    // The root: its own placemarks' group.
    RootFolder,
    // A Folder or Document child of the root: named after its own name, its
    // folders named alone.
    ContainerFolder,
    // Any other: "encoding" line, named under a nested enclosing folder.
    NestedFolder,
};

// The walk's lines, printed in this order by Finish.
enum EntryKind : uint8_t {
    // Where a folder starts: its name converted (and, nested, its line).
    FolderStart,
    GroupMade,
    PlacemarkSkipped,
    PlacemarkNameCut,
    DescriptionCut,
    // The refusals, each the last entry.
    CoordinatesRefused,
    OutOfMemoryRefusal,
};

// Elements read between checks of Interrupted().
constexpr uint32_t kElementsPerCheck = 4096;

const char kInterrupted[] = "Interrupted";

bool IsFolderLike(const char* local)
{
    return std::strcmp(local, "Folder") == 0 || std::strcmp(local, "Document") == 0;
}

// A copy of count bytes of text and a zero; null when text is null or
// memory ran out.
std::unique_ptr<char[]> CopyText(const char* text, size_t count)
{
    if (text == nullptr)
        return nullptr;
    std::unique_ptr<char[]> copy(new (std::nothrow) char[count + 1]);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy.get(), text, count);
    copy[count] = '\0';
    return copy;
}

// Keeps an element's text in *slot when the slot is still empty; a text that
// holds nothing (an empty CDATA section) counts as none.
void KeepFirst(std::unique_ptr<char[]>* slot, std::unique_ptr<char[]> value)
{
    if (*slot == nullptr && value != nullptr && value[0] != '\0')
        *slot = std::move(value);
}

void ReportOutOfMemory()
{
    std::printf(OutOfMemoryMessage);
}

// Utf8ToUtf16 of a text that may be absent. False only when memory ran out.
bool ConvertText(const char* text, std::unique_ptr<char16_t[]>* converted)
{
    converted->reset(text != nullptr ? Utf8ToUtf16(text) : nullptr);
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
std::unique_ptr<char16_t[]> ComposeName(const char16_t* enclosing, const char16_t* own)
{
    size_t enclosingLength = static_cast<size_t>(Utf16Length(enclosing));
    size_t ownLength = static_cast<size_t>(Utf16Length(own));
    std::unique_ptr<char16_t[]> text(new (std::nothrow) char16_t[enclosingLength + 1 + ownLength + 1]);
    if (text == nullptr)
        return nullptr;
    std::memcpy(text.get(), enclosing, sizeof(char16_t) * enclosingLength);
    text[enclosingLength] = u'_';
    if (ownLength > 0)
        std::memcpy(text.get() + enclosingLength + 1, own, sizeof(char16_t) * ownLength);
    text[enclosingLength + 1 + ownLength] = 0;
    return text;
}

// Makes room for more than needed items in a nothrow array of count, growing
// it by half plus sixteen slots; false when memory ran out.
template <typename T>
bool GrowArray(std::unique_ptr<T[]>* items, int32_t count, int32_t needed, int32_t* capacity)
{
    if (needed < *capacity)
        return true;
    if (*capacity > INT32_MAX / 2)
        return false;
    int32_t grown = *capacity + *capacity / 2 + 16;
    std::unique_ptr<T[]> larger(new (std::nothrow) T[grown]);
    if (larger == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i)
        larger[i] = std::move((*items)[i]);
    *items = std::move(larger);
    *capacity = grown;
    return true;
}

}  // namespace

struct KmlWalk::Folder {
    std::unique_ptr<char[]> ownName;  // UTF-8, from the first name child; null while none
    // The group's name, made where the folder starts in Finish; its group
    // owns it once made, else unclaimedName does.
    const char16_t* name = nullptr;
    std::unique_ptr<char16_t[]> unclaimedName;
    bool nameCut = false;
    uint8_t kind = RootFolder;
    int32_t parent = -1;
    int32_t groupIndex = -1;  // position in groupList; -1 while no group is made
};

struct KmlWalk::Entry {
    uint8_t kind = FolderStart;
    uint8_t detail = 0;  // CoordinatesRefused: out of range (1) or bad (0)
    int32_t folder = -1;
    std::unique_ptr<char[]> name;   // the placemark's name; null when it has none
    std::unique_ptr<char[]> shown;  // CoordinatesRefused: the coordinates as shown
};

KmlWalk::KmlWalk()
    : depth(0), elementsSinceCheck(0), rootIsKml(false), rootChildren(0), holdsPlacemark(false),
      holdsPoint(false), holdsNetworkLink(false), folderCount(0), folderCapacity(0), entryCount(0),
      entryCapacity(0), stopped(false), networkLinkDepth(0)
{
}

KmlWalk::~KmlWalk() = default;

const char* KmlWalk::Error() const
{
    return kInterrupted;
}

// A line for Finish. When memory for it runs out the walk stops there, with
// the out-of-memory refusal as its last line.
bool KmlWalk::Log(uint8_t kind, int32_t folder, const char* name, const char* shown, int shownLength,
                  uint8_t detail)
{
    if (stopped)
        return false;
    Entry entry;
    entry.kind = kind;
    entry.detail = detail;
    entry.folder = folder;
    bool copied = true;
    if (name != nullptr) {
        entry.name = CopyText(name, std::strlen(name));
        copied = entry.name != nullptr;
    }
    if (copied && shown != nullptr) {
        entry.shown = CopyText(shown, static_cast<size_t>(shownLength));
        copied = entry.shown != nullptr;
    }
    // One slot is always kept free for the refusal that ends the lines.
    if (!copied || !GrowArray(&entries, entryCount, entryCount + 1, &entryCapacity)) {
        Stop(folder);
        return false;
    }
    entries[entryCount++] = std::move(entry);
    if (kind == CoordinatesRefused || kind == OutOfMemoryRefusal)
        stopped = true;
    return true;
}

// Memory ran out: the walk ends with the out-of-memory refusal.
void KmlWalk::Stop(int32_t folder)
{
    if (stopped)
        return;
    stopped = true;
    if (entryCount < entryCapacity) {
        Entry& refusal = entries[entryCount++];
        refusal.kind = OutOfMemoryRefusal;
        refusal.folder = folder;
    } else {
        // Not even the refusal's slot: Finish prints it after the lines.
        entryCapacity = -1;
    }
}

int32_t KmlWalk::AddFolder(int32_t parent, uint8_t kind)
{
    if (!GrowArray(&folders, folderCount, folderCount, &folderCapacity))
        return -1;
    Folder& folder = folders[folderCount];
    folder.kind = kind;
    folder.parent = parent;
    return folderCount++;
}

bool KmlWalk::StartElement(const char* name, size_t, bool* wantsValue)
{
    if (++elementsSinceCheck >= kElementsPerCheck) {
        elementsSinceCheck = 0;
        if (Interrupted())
            return false;
    }
    const char* local = LocalName(name);
    bool isPlacemark = std::strcmp(local, "Placemark") == 0;
    bool isPoint = std::strcmp(local, "Point") == 0;
    bool isNetworkLink = std::strcmp(local, "NetworkLink") == 0;
    holdsPlacemark = holdsPlacemark || isPlacemark;
    holdsPoint = holdsPoint || isPoint;
    holdsNetworkLink = holdsNetworkLink || isNetworkLink;

    Open entry = {Role::Other, 0, false, -1};
    if (depth == 0) {
        rootName = CopyText(name, std::strlen(name));
        if (rootName == nullptr)
            Stop(-1);
        rootIsKml = std::strcmp(local, "kml") == 0 || IsFolderLike(local);
        if (rootIsKml) {
            entry.role = Role::Group;
            entry.folder = AddFolder(-1, RootFolder);
            if (entry.folder < 0) {
                entry.role = Role::Other;
                Stop(-1);
            } else {
                Log(FolderStart, entry.folder, nullptr, nullptr, 0, 0);
            }
        }
    } else {
        if (depth == 1)
            ++rootChildren;
        Open& parent = open[depth - 1];
        if (isNetworkLink && networkLinkDepth == 0) {
            // The first href in document order is shown; a NetworkLink
            // inside another is not looked into.
            entry.role = Role::NetworkLink;
            networkLinkDepth = depth + 1;
        } else {
            switch (parent.role) {
            case Role::Group:
                if (std::strcmp(local, "name") == 0 && !(parent.seen & kSeenName)) {
                    parent.seen |= kSeenName;
                    entry.role = Role::GroupName;
                    entry.folder = parent.folder;
                } else if (isPlacemark) {
                    entry.role = Role::Placemark;
                    placemark.folder = parent.folder;
                    placemark.hasPoint = false;
                } else if (IsFolderLike(local) && !stopped) {
                    uint8_t parentKind = folders[parent.folder].kind;
                    int32_t folder = AddFolder(parent.folder, parentKind == RootFolder ? ContainerFolder : NestedFolder);
                    if (folder < 0) {
                        Stop(parent.folder);
                    } else {
                        entry.role = Role::Group;
                        entry.folder = folder;
                        Log(FolderStart, folder, nullptr, nullptr, 0, 0);
                    }
                }
                break;
            case Role::Placemark:
                if (std::strcmp(local, "name") == 0 && !(parent.seen & kSeenName)) {
                    parent.seen |= kSeenName;
                    entry.role = Role::PlacemarkName;
                } else if (std::strcmp(local, "description") == 0 && !(parent.seen & kSeenDescription)) {
                    parent.seen |= kSeenDescription;
                    entry.role = Role::Description;
                } else if (isPoint && !(parent.seen & kSeenPoint)) {
                    parent.seen |= kSeenPoint;
                    entry.role = Role::Point;
                    placemark.hasPoint = true;
                } else if (std::strcmp(local, "MultiGeometry") == 0 && !(parent.seen & kSeenMultiGeometry)) {
                    parent.seen |= kSeenMultiGeometry;
                    entry.role = Role::MultiGeometry;
                }
                break;
            case Role::MultiGeometry:
                if (isPoint) {
                    entry.role = Role::Point;
                    entry.inMultiGeometry = true;
                } else if (std::strcmp(local, "MultiGeometry") == 0) {
                    entry.role = Role::MultiGeometry;
                }
                break;
            case Role::Point:
                if (std::strcmp(local, "coordinates") == 0 && !(parent.seen & kSeenCoordinates)) {
                    parent.seen |= kSeenCoordinates;
                    entry.role = Role::Coordinates;
                    entry.inMultiGeometry = parent.inMultiGeometry;
                }
                break;
            case Role::NetworkLink:
                // KML 2.0 files hold the href in a Url.
                if (std::strcmp(local, "Link") == 0 && !(parent.seen & kSeenLink)) {
                    parent.seen |= kSeenLink;
                    entry.role = Role::Link;
                } else if (std::strcmp(local, "Url") == 0 && !(parent.seen & kSeenUrl)) {
                    parent.seen |= kSeenUrl;
                    entry.role = Role::Url;
                }
                break;
            case Role::Link:
            case Role::Url:
                if (std::strcmp(local, "href") == 0 && !(parent.seen & kSeenHref)) {
                    parent.seen |= kSeenHref;
                    entry.role = Role::Href;
                    entry.inMultiGeometry = parent.role == Role::Url;
                }
                break;
            default: break;
            }
        }
    }
    switch (entry.role) {
    case Role::GroupName:
    case Role::PlacemarkName:
    case Role::Description:
    case Role::Coordinates:
    case Role::Href: *wantsValue = true; break;
    default: break;
    }
    open[depth++] = entry;
    return true;
}

bool KmlWalk::EndElement(std::unique_ptr<char[]> value)
{
    Open entry = open[--depth];
    switch (entry.role) {
    case Role::GroupName: KeepFirst(&folders[entry.folder].ownName, std::move(value)); return true;
    case Role::PlacemarkName: KeepFirst(&placemark.name, std::move(value)); return true;
    case Role::Description: KeepFirst(&placemark.description, std::move(value)); return true;
    case Role::Coordinates:
        KeepFirst(entry.inMultiGeometry ? &placemark.multiGeometryCoordinates : &placemark.pointCoordinates,
                  std::move(value));
        return true;
    case Role::Href: KeepFirst(entry.inMultiGeometry ? &urlHref : &linkHref, std::move(value)); return true;
    case Role::Placemark: EndPlacemark(); return true;
    case Role::NetworkLink:
        networkLinkDepth = 0;
        KeepFirst(&firstHref, std::move(linkHref != nullptr ? linkHref : urlHref));
        linkHref.reset();
        urlHref.reset();
        return true;
    default: return true;
    }
}

// One placemark into one label of its folder's group; what it prints is
// kept for Finish.
void KmlWalk::EndPlacemark()
{
    const char* nameText = placemark.name.get();
    const char* coordinates =
        (placemark.hasPoint ? placemark.pointCoordinates : placemark.multiGeometryCoordinates).get();
    int32_t folder = placemark.folder;
    if (stopped) {
        // Nothing more is walked.
    } else if (coordinates == nullptr) {
        // A LineString, a Polygon or an empty Point: nothing this database can hold.
        Log(PlacemarkSkipped, folder, nameText, nullptr, 0, 0);
    } else {
        int32_t longitude = 0;
        int32_t latitude = 0;
        CoordinatesResult parsed = ParseCoordinates(coordinates, &longitude, &latitude);
        if (parsed != CoordinatesOk) {
            Log(CoordinatesRefused, folder, nameText, coordinates, ShownLength(coordinates),
                parsed == CoordinatesOutOfRange ? 1 : 0);
        } else if (folders[folder].groupIndex >= 0 || MakeGroup(folder)) {
            // A placemark without a description gets an empty one, not an absent one.
            NewLabelList::Added added =
                newLabelList.Add(folders[folder].groupIndex, nameText,
                                 placemark.description != nullptr ? placemark.description.get() : "", longitude, latitude);
            if (added.nameCut)
                Log(PlacemarkNameCut, folder, nameText, nullptr, 0, 0);
            if (added.descriptionCut)
                Log(DescriptionCut, folder, nameText, nullptr, 0, 0);
            if (!added.stored)
                Stop(folder);
        }
    }
    placemark = Placemark{};
}

// The group is named in Finish, when the folder's name is known.
bool KmlWalk::MakeGroup(int32_t folder)
{
    std::unique_ptr<PoiGroup> group(new (std::nothrow) PoiGroup);
    if (group == nullptr) {
        Stop(folder);
        return false;
    }
    group->InitNew(nullptr);
    int32_t index = groupList.Add(group.get());
    if (index < 0) {
        Stop(folder);
        return false;
    }
    // The list owns it now.
    group.release();
    folders[folder].groupIndex = index;
    Log(GroupMade, folder, nullptr, nullptr, 0, 0);
    return true;
}

// The folder's group name, from its own name and, nested, its enclosing
// folder's; given to its group when it has one. Prints the folder's line.
// False when memory ran out (after printing so).
bool KmlWalk::Resolve(int32_t index)
{
    Folder& folder = folders[index];
    if (folder.kind == NestedFolder)
        std::printf(EncodingFolderLine, Printable(folder.ownName.get()).Text());
    std::unique_ptr<char16_t[]> name;
    if (!ConvertText(folder.ownName.get(), &name)) {
        ReportOutOfMemory();
        return false;
    }
    // A folder without a name under a named one is "<enclosing>_"; below a
    // group name that is absent a folder is named alone, as at the top.
    const Folder* enclosing = folder.kind == NestedFolder ? &folders[folder.parent] : nullptr;
    if (enclosing != nullptr && enclosing->kind == NestedFolder && enclosing->name != nullptr) {
        name = ComposeName(enclosing->name, name.get());
        if (name == nullptr) {
            ReportOutOfMemory();
            return false;
        }
    }
    folder.nameCut = CutToStoredLength(name.get());
    folder.name = name.get();
    if (folder.groupIndex >= 0)
        // A record owns its texts.
        groupList.At(folder.groupIndex)->name = name.release();
    else
        folder.unclaimedName = std::move(name);
    return true;
}

bool KmlWalk::Finish()
{
    if (!rootIsKml) {
        std::printf(NotKmlMessage, Printable(rootName.get()).Text());
        return false;
    }
    if (rootChildren == 0) {
        std::printf(NoKmlContentMessage);
        return false;
    }
    // A file without any Placemark gives no label. Such a file empties the
    // POI tables, which is how a user clears them, only when it holds no
    // Point and no NetworkLink either: then it has no points at all.
    // Otherwise its points would be lost, so this says why nothing can be
    // encoded.
    if (!holdsPlacemark) {
        // Old files and some exporters give their features elements of their
        // own names with Point children.
        if (holdsPoint) {
            std::printf(PointsOutsidePlacemarksMessage);
            return false;
        }
        // What web map makers give for "download KML": the real content is
        // behind the link.
        if (holdsNetworkLink) {
            char shown[kShownHrefBytes + 1];
            CopyShownHref(firstHref != nullptr ? firstHref.get() : "", shown);
            std::printf(OnlyLinksMessage, Printable(shown).Text());
            return false;
        }
    }
    for (int32_t i = 0; i < entryCount; ++i) {
        const Entry& entry = entries[i];
        const Folder* folder = entry.folder >= 0 ? &folders[entry.folder] : nullptr;
        const char16_t* folderName = folder != nullptr ? folder->name : nullptr;
        switch (entry.kind) {
        case FolderStart:
            if (!Resolve(entry.folder))
                return false;
            break;
        case GroupMade:
            if (folder->nameCut)
                std::printf(FolderNameCutMessage, Printable(folderName).Text());
            break;
        case PlacemarkSkipped:
            std::printf(PlacemarkSkippedMessage, Printable(entry.name.get()).Text(), Printable(folderName).Text());
            break;
        case PlacemarkNameCut:
            std::printf(PlacemarkNameCutMessage, Printable(entry.name.get()).Text(), Printable(folderName).Text());
            break;
        case DescriptionCut:
            std::printf(DescriptionCutMessage, Printable(entry.name.get()).Text(), Printable(folderName).Text());
            break;
        case CoordinatesRefused:
            std::printf(CoordinatesRefusedMessage, entry.detail != 0 ? CoordinatesOutOfRangeKind : BadCoordinatesKind,
                        static_cast<int>(std::strlen(entry.shown.get())), entry.shown.get(), Printable(entry.name.get()).Text(),
                        Printable(folderName).Text());
            return false;
        case OutOfMemoryRefusal: ReportOutOfMemory(); return false;
        }
    }
    if (entryCapacity < 0 || stopped) {
        ReportOutOfMemory();
        return false;
    }
    // Emptying the tables is how a user clears them, with a file that holds no
    // placemark at all; a file whose placemarks all failed to become points
    // must not do the same by mistake.
    if (newLabelList.Count() == 0 && holdsPlacemark) {
        std::printf(NoPointsMessage);
        return false;
    }
    return true;
}
