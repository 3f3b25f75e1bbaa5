#include "records/new_label_list.h"

#include <cstring>
#include <new>

#include "random_generator.h"
#include "records/poi_label.h"
#include "text/text_conversion.h"

// Labels are written into blocks one after the other and never span two, so
// that they are read back in place. The header is followed by capacity bytes.
struct NewLabelList::Block {
    Block* next;
    uint32_t used;
    uint32_t capacity;
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};

namespace {

// A block holds a few thousand labels; a label larger than that gets a block
// of its own size. The encode reads the file in blocks and holds no tree, so
// nothing else is freed for small blocks to take: large ones cost the least
// header and allocation per label.
const uint32_t kBlockBytes = 64 * 1024;

// A label's fixed part: group index, longitude, latitude (4 bytes each),
// identifier (2: it is below 32768), then the byte length of each text (2
// each; kAbsent for an absent one). The texts follow, each with its zero.
const size_t kFixedBytes = 4 + 4 + 4 + 2 + 2 + 2;
const uint16_t kAbsent = 0xFFFF;

void Put32(unsigned char* at, int32_t value)
{
    std::memcpy(at, &value, 4);
}

void Put16(unsigned char* at, uint16_t value)
{
    std::memcpy(at, &value, 2);
}

int32_t Get32(const unsigned char* at)
{
    int32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

uint16_t Get16(const unsigned char* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

// How much of a text is kept: the bytes whose conversion are the units a
// record stores.
struct KeptText {
    const char* text;
    size_t bytes;
    bool cut;
};

KeptText Keep(const char* text)
{
    if (text == nullptr)
        return {nullptr, 0, false};
    Utf8Prefix prefix = MeasureUtf8Prefix(text, static_cast<size_t>(kMaxTextUnits));
    return {text, prefix.bytes, prefix.cut};
}

size_t StoredBytes(const KeptText& text)
{
    return text.text != nullptr ? text.bytes + 1 : 0;
}

unsigned char* PutText(unsigned char* at, const KeptText& text)
{
    if (text.text == nullptr)
        return at;
    std::memcpy(at, text.text, text.bytes);
    at[text.bytes] = 0;
    return at + text.bytes + 1;
}

}  // namespace

NewLabelList::~NewLabelList()
{
    Clear();
}

NewLabelList::Added NewLabelList::Add(int32_t groupIndex, const char* name, const char* description,
                                      int32_t longitude, int32_t latitude)
{
    static_assert(kMaxStoredUtf8Bytes < kAbsent, "a kept text's length fits its field");
    KeptText keptName = Keep(name);
    KeptText keptDescription = Keep(description);
    Added added = {false, keptName.cut, keptDescription.cut};

    size_t size = kFixedBytes + StoredBytes(keptName) + StoredBytes(keptDescription);
    if (last == nullptr || last->capacity - last->used < size) {
        uint32_t capacity = size > kBlockBytes ? static_cast<uint32_t>(size) : kBlockBytes;
        unsigned char* memory = new (std::nothrow) unsigned char[sizeof(Block) + capacity];
        if (memory == nullptr)
            return added;
        Block* block = new (memory) Block;
        block->next = nullptr;
        block->used = 0;
        block->capacity = capacity;
        if (last != nullptr)
            last->next = block;
        else
            first = block;
        last = block;
    }

    unsigned char* at = last->Bytes() + last->used;
    Put32(at, groupIndex);
    Put32(at + 4, longitude);
    Put32(at + 8, latitude);
    Put16(at + 12, static_cast<uint16_t>(NextRandom()));
    Put16(at + 14, keptName.text != nullptr ? static_cast<uint16_t>(keptName.bytes) : kAbsent);
    Put16(at + 16, keptDescription.text != nullptr ? static_cast<uint16_t>(keptDescription.bytes) : kAbsent);
    at = PutText(at + kFixedBytes, keptName);
    PutText(at, keptDescription);
    last->used += static_cast<uint32_t>(size);
    ++count;
    added.stored = true;
    return added;
}

void NewLabelList::Clear()
{
    while (first != nullptr) {
        Block* next = first->next;
        delete[] reinterpret_cast<unsigned char*>(first);
        first = next;
    }
    last = nullptr;
    count = 0;
}

NewLabelList::Reader::Reader(const NewLabelList& list) : block(list.first), position(0) {}

bool NewLabelList::Reader::Next(Label* label)
{
    if (block != nullptr && position == block->used) {
        block = block->next;
        position = 0;
    }
    if (block == nullptr)
        return false;
    const unsigned char* at = block->Bytes() + position;
    label->groupIndex = Get32(at);
    label->longitude = Get32(at + 4);
    label->latitude = Get32(at + 8);
    label->identifier = Get16(at + 12);
    uint16_t nameBytes = Get16(at + 14);
    uint16_t descriptionBytes = Get16(at + 16);
    const char* text = reinterpret_cast<const char*>(at + kFixedBytes);
    label->name = nullptr;
    if (nameBytes != kAbsent) {
        label->name = text;
        text += nameBytes + 1;
    }
    label->description = nullptr;
    if (descriptionBytes != kAbsent) {
        label->description = text;
        text += descriptionBytes + 1;
    }
    position = static_cast<size_t>(reinterpret_cast<const unsigned char*>(text) - block->Bytes());
    return true;
}

void NewLabelList::LendTo(const Label& source, PoiLabel* label, char16_t* nameUnits, char16_t* descriptionUnits)
{
    label->SetNewValues(source.identifier, source.groupIndex, source.longitude, source.latitude);
    label->name = nullptr;
    if (source.name != nullptr) {
        Utf8ToUtf16Into(source.name, nameUnits);
        label->name = nameUnits;
    }
    label->description = nullptr;
    if (source.description != nullptr) {
        Utf8ToUtf16Into(source.description, descriptionUnits);
        label->description = descriptionUnits;
    }
}
