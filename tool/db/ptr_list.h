#ifndef LUMTRA_DB_PTR_LIST_H
#define LUMTRA_DB_PTR_LIST_H

#include <cstdint>
#include <cstdlib>

#include "text/ascii_case.h"

// How an owning PtrList deletes one item: objects with delete, texts (char
// arrays) with delete[].
template <typename T>
struct PtrListDeleter {
    static void Delete(T* item) { delete item; }
};
template <>
struct PtrListDeleter<char> {
    static void Delete(char* item) { delete[] item; }
};

// Growable array of item pointers. Items are appended at the end, read by index
// and forgotten all at once. An owning list deletes its items on Clear and at
// destruction; a non-owning list leaves them to whoever handed them in.
// Null items are allowed. The array grows by a quarter plus two slots and never
// shrinks, so Clear followed by Add reuses it.
template <typename T>
class PtrList {
public:
    PtrList() : PtrList(1) {}
    explicit PtrList(int32_t owns) : items(nullptr), count(0), capacity(0), ownsItems(owns != 0 ? 1 : 0) {}
    ~PtrList()
    {
        Clear();
        std::free(items);
    }
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    // Appends the item and returns its index. When the array cannot grow
    // (memory exhausted) nothing is stored and -1 is returned; the item then
    // still belongs to the caller.
    int32_t Add(T* item)
    {
        if (count + 1 > capacity) {
            int32_t newCapacity = capacity / 4 + capacity + 2;
            void* grown = std::realloc(items, sizeof(T*) * static_cast<size_t>(newCapacity));
            if (grown == nullptr)
                return -1;
            items = static_cast<T**>(grown);
            capacity = newCapacity;
        }
        items[count] = item;
        return count++;
    }

    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }

    // No range check: valid for 0 <= index < Count().
    T* At(int32_t index) const { return items[index]; }

    void Clear()
    {
        int32_t n = count;
        count = 0;
        if (ownsItems) {
            for (int32_t i = 0; i < n; ++i)
                if (items[i] != nullptr)
                    PtrListDeleter<T>::Delete(items[i]);
        }
    }

    // Lists of zero-terminated text only: the first item equal to name when the
    // case of ASCII letters is ignored, or null.
    T* FindNoCase(const char* name) const
    {
        for (int32_t i = 0; i < count; ++i)
            if (items[i] != nullptr && AsciiEqualNoCase(items[i], name))
                return items[i];
        return nullptr;
    }

private:
    T** items;
    int32_t count;
    int32_t capacity;
    int32_t ownsItems;
};

#endif
