#ifndef LUMTRA_TESTS_KML_ENCODE_POI_TABLES_H
#define LUMTRA_TESTS_KML_ENCODE_POI_TABLES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The POI tables of a database file as the encoder left them, read with SQL of
// the test's own and the records' ReadFrom.
struct StoredGroup {
    int32_t rowId = 0;
    int32_t f1 = 0;
    int32_t f2 = 0;
    bool hdrIsNull = false;
    uint32_t flags = 0;
    std::optional<std::u16string> name;
};

struct StoredLabel {
    int32_t rowId = 0;
    int32_t f1 = 0;
    int32_t f2 = 0;
    bool hdrIsNull = false;
    int32_t groupIndex = 0;
    uint32_t flags = 0;
    int32_t longitude = 0;
    int32_t latitude = 0;
    std::optional<std::u16string> name;
    std::optional<std::u16string> description;
};

struct PoiTables {
    bool groupTableExists = false;
    bool labelTableExists = false;
    std::vector<StoredGroup> groups;
    std::vector<StoredLabel> labels;
};

PoiTables ReadPoiTables(const std::string& databasePath);

// UTF-8 of a stored text for readable comparisons; "<absent>" when absent.
std::string Shown(const std::optional<std::u16string>& text);

// For the tables of the end-to-end tests, whose positions are whole degrees:
// each label in row order as "name@groupIndex longitude,latitude" (whole
// degrees), then " [description]" when it has one; each group's name.
std::vector<std::string> ShownLabels(const PoiTables& tables);
std::vector<std::string> ShownGroups(const PoiTables& tables);

// A group or label to be stored by MakePoiDatabase; null texts are absent.
struct NewGroup {
    const char16_t* name;
};
struct NewLabel {
    int32_t groupIndex;
    const char16_t* name;
    const char16_t* description;
    int32_t longitude;
    int32_t latitude;
};

// Creates both POI tables in the database file and stores the records as new
// rows, the way a navigation device's database holds them.
void MakePoiDatabase(const std::string& databasePath, const std::vector<NewGroup>& groups,
                     const std::vector<NewLabel>& labels);

#endif
