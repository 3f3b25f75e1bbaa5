#include "records/new_label_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "random_generator.h"
#include "records/poi_label.h"
#include "records/poi_text.h"
#include "text/text_conversion.h"

namespace {

std::vector<uint8_t> Blob(const PoiLabel& label)
{
    std::vector<uint8_t> buffer(4096, 0);
    int32_t length = label.WriteTo(buffer.data(), 4096);
    buffer.resize(static_cast<size_t>(length > 0 ? length : 0));
    return buffer;
}

// The blob of a kept label, as the encode writes it.
std::vector<uint8_t> KeptBlob(const NewLabelList::Label& kept)
{
    std::u16string name(NewLabelList::kMaxStoredUtf8Bytes + 1, u'\0');
    std::u16string description(NewLabelList::kMaxStoredUtf8Bytes + 1, u'\0');
    PoiLabel label;
    NewLabelList::LendTo(kept, &label, &name[0], &description[0]);
    std::vector<uint8_t> blob = Blob(label);
    label.name = nullptr;
    label.description = nullptr;
    return blob;
}

// A label made the way the encode made its labels before they were kept
// compactly: both texts converted whole, cut to StoredTextUnits, InitNew. The
// cut flags say whether a text was cut.
std::vector<uint8_t> ReferenceBlob(int32_t groupIndex, const char* name, const char* description, int32_t longitude,
                                   int32_t latitude, bool* nameCut, bool* descriptionCut)
{
    char16_t* wideName = Utf8ToUtf16(name);
    char16_t* wideDescription = Utf8ToUtf16(description);
    *nameCut = StoredTextUnits(wideName) < Utf16Length(wideName);
    *descriptionCut = StoredTextUnits(wideDescription) < Utf16Length(wideDescription);
    PoiLabel label;
    label.InitNew(groupIndex, wideName, wideDescription, longitude, latitude);
    return Blob(label);
}

// UTF-8 pieces that meet a cut in every way: ASCII, two-, three- and
// four-byte characters, encoded surrogates (lone or paired), bytes read as
// ISO 8859-1, sequences that are not well formed, and decoded zeros.
const char* const kPieces[] = {"a",   "Z",   "\xC3\xA9",         "\xE2\x82\xAC",  "\xF0\x9F\x98\x80",
                               "\xED\xA0\xBD", "\xED\xB8\x80",   "\xE9",          "\xFF",
                               "\xF4\x90\x80\x80", "\xE2\x82",   "\x80",          "\xC0\x80"};

std::string RandomText(std::mt19937& random)
{
    static const size_t kLengths[] = {0, 1, 2, 3, 100, 252, 253, 254, 255, 256, 300, 800};
    size_t length = kLengths[random() % (sizeof kLengths / sizeof kLengths[0])];
    size_t pieces = sizeof kPieces / sizeof kPieces[0];
    // Mostly one kind of piece, so that long texts reach the cut before a
    // decoded zero ends them.
    size_t common = random() % (pieces - 1);
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += kPieces[random() % 8 == 0 ? random() % pieces : common];
    return text;
}

}  // namespace

// Every text, cut or not, makes the blob that the texts converted whole and
// cut as stored would make, with the same cut warnings; identifiers are drawn
// in the order the labels are made.
TEST(NewLabelList, WritesTheBlobsOfLabelsMadeFromWholeTexts)
{
    std::mt19937 random(20260102);
    for (int round = 0; round < 3000; ++round) {
        std::string name = RandomText(random);
        std::string description = RandomText(random);
        const char* namePointer = name.empty() ? nullptr : name.c_str();
        int32_t groupIndex = static_cast<int32_t>(random() % 7);
        int32_t longitude = static_cast<int32_t>(random());
        int32_t latitude = static_cast<int32_t>(random());

        SeedRandom(static_cast<uint32_t>(round));
        bool nameCut = false;
        bool descriptionCut = false;
        std::vector<uint8_t> expected = ReferenceBlob(groupIndex, namePointer, description.c_str(), longitude,
                                                      latitude, &nameCut, &descriptionCut);

        SeedRandom(static_cast<uint32_t>(round));
        NewLabelList list;
        NewLabelList::Added added = list.Add(groupIndex, namePointer, description.c_str(), longitude, latitude);
        ASSERT_TRUE(added.stored);
        EXPECT_EQ(added.nameCut, nameCut) << round;
        EXPECT_EQ(added.descriptionCut, descriptionCut) << round;
        NewLabelList::Reader reader(list);
        NewLabelList::Label kept;
        ASSERT_TRUE(reader.Next(&kept));
        EXPECT_EQ(KeptBlob(kept), expected) << round;
        EXPECT_FALSE(reader.Next(&kept));
    }
}

// Many labels with long texts fill several blocks; they come back in order,
// each with its own fields, an absent name as absent and an empty text as
// present; Clear forgets them all, and the list fills again.
TEST(NewLabelList, GivesBackManyLabelsInOrderAcrossBlocks)
{
    NewLabelList list;
    for (int pass = 0; pass < 2; ++pass) {
        SeedRandom(9);
        const int32_t count = 6000;  // about 9 MB of texts: several blocks
        for (int32_t i = 0; i < count; ++i) {
            std::string name = std::to_string(i) + std::string(static_cast<size_t>(i % 700), 'n');
            std::string description = std::string(static_cast<size_t>((i * 7) % 800), '\xE9') + "d";
            NewLabelList::Added added =
                list.Add(i % 100, i % 3 == 0 ? nullptr : name.c_str(), i % 5 == 0 ? "" : description.c_str(), -i, i);
            ASSERT_TRUE(added.stored);
        }
        ASSERT_EQ(list.Count(), count);

        SeedRandom(9);
        NewLabelList::Reader reader(list);
        for (int32_t i = 0; i < count; ++i) {
            NewLabelList::Label label;
            ASSERT_TRUE(reader.Next(&label)) << i;
            EXPECT_EQ(label.groupIndex, i % 100);
            EXPECT_EQ(label.longitude, -i);
            EXPECT_EQ(label.latitude, i);
            EXPECT_EQ(label.identifier, NextRandom());
            std::string name = std::to_string(i) + std::string(static_cast<size_t>(i % 700), 'n');
            if (i % 3 == 0)
                EXPECT_EQ(label.name, nullptr);
            else
                EXPECT_EQ(std::string(label.name), name.substr(0, kMaxTextUnits)) << i;
            ASSERT_NE(label.description, nullptr);
            // Each byte E9 alone is a character: at most 254 are kept.
            std::string description = std::string(static_cast<size_t>((i * 7) % 800), '\xE9') + "d";
            EXPECT_EQ(std::string(label.description), i % 5 == 0 ? "" : description.substr(0, kMaxTextUnits)) << i;
        }
        NewLabelList::Label extra;
        EXPECT_FALSE(reader.Next(&extra));

        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        NewLabelList::Reader none(list);
        EXPECT_FALSE(none.Next(&extra));
    }
}
