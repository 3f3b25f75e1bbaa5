#ifndef LUMTRA_RECORDS_NEW_LABEL_LIST_H
#define LUMTRA_RECORDS_NEW_LABEL_LIST_H

#include <cstddef>
#include <cstdint>

#include "records/poi_text.h"

class PoiLabel;

// The labels an encode makes, held compactly until they are written: a
// PoiLabel per point, with its two UTF-16 texts in allocations of their own,
// takes about as much memory as the KML file it came from. Here each label is
// its group index, identifier and position and its texts as the UTF-8 they
// were read as, cut to what the record stores, one after the other in
// blocks; the texts become UTF-16 only when a label is written (LendTo).
class NewLabelList {
    struct Block;

public:
    // One label as the list holds it. Texts are zero-terminated UTF-8, null
    // when absent, and stay valid until the list is cleared.
    struct Label {
        int32_t groupIndex;
        int32_t identifier;
        int32_t longitude;
        int32_t latitude;
        const char* name;
        const char* description;
    };

    // What Add did: whether the label was stored (false only when memory ran
    // out), and whether either text was longer than a record holds and so
    // kept cut (also reported when memory ran out).
    struct Added {
        bool stored;
        bool nameCut;
        bool descriptionCut;
    };

    NewLabelList() = default;
    ~NewLabelList();
    NewLabelList(const NewLabelList&) = delete;
    NewLabelList& operator=(const NewLabelList&) = delete;

    // Appends a label the tool makes itself, with the values PoiLabel's
    // InitNew gives: the identifier is drawn from NextRandom now, as InitNew
    // draws it, so identifiers follow the order in which records are made.
    // Either text may be null (absent); each is cut as a record stores it
    // (StoredTextUnits of its Utf8ToUtf16).
    Added Add(int32_t groupIndex, const char* name, const char* description, int32_t longitude,
              int32_t latitude);

    int32_t Count() const { return count; }

    // Forgets every label and gives their memory back.
    void Clear();

    // The labels in the order they were added.
    class Reader {
    public:
        explicit Reader(const NewLabelList& list);
        // False after the last label.
        bool Next(Label* label);

    private:
        const Block* block;
        size_t position;
    };

    // Makes label the record that InitNew would have made of this one, with
    // the texts converted into the caller's arrays (kMaxStoredUtf8Bytes + 1
    // units each), which label then points at but does not own: the caller
    // sets its name and description to null before label goes.
    static void LendTo(const Label& source, PoiLabel* label, char16_t* nameUnits, char16_t* descriptionUnits);

    // The most bytes a kept text takes before its zero: kMaxTextUnits units of
    // 3 bytes each, and a character that decodes to zero after them.
    static constexpr size_t kMaxStoredUtf8Bytes = 3 * kMaxTextUnits + 3;

private:
    Block* first = nullptr;
    Block* last = nullptr;
    int32_t count = 0;
};

#endif
