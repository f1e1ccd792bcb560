#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelcore/ZelIoObject.h"
#include "zelcore/ZelRef.h"

// A table of counted items by 32-bit id, in insertion order (positions are
// stable). The table holds one reference to every item; the lookups ending
// in "i" add none.
class ZelFManager : public ZelIoObject {
public:
    static ZelFManager* Create();  // count 1, empty

    void Free() override;  // releases every item and empties the table
    void Releasei() override;
    int32_t SaveToStream(ZelStream* stream) override;  // a table has no stream form: -1
    int32_t LoadFmStream(ZelStream* stream) override;  // -1

    // Takes its own reference to item and returns its position. An item with
    // the same id is replaced in its position and released. -1 for null.
    int32_t AddItem(int32_t id, ZelIoObject* item);
    ZelIoObject* GetItemByIdNamei(int32_t id) const;    // null when absent
    int32_t GetIndexByIdName(int32_t id) const;         // -1 when absent
    ZelIoObject* GetItemByIndexi(int32_t index) const;  // null out of range
    int32_t GetCount() const { return int32_t(m_items.size()); }

protected:
    ZelFManager() = default;
    ~ZelFManager() override = default;

private:
    struct Entry {
        int32_t id;
        ZelRef<ZelIoObject> item;
    };
    std::vector<Entry> m_items;
};
