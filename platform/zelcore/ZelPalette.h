#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"

// A counted colour table: a plain little-endian array of up to 256 entries
// 0x00RRGGBB, written in place by its users (a decoder fills the 1024 bytes
// of a 256-entry palette directly).
class ZelPalette : public ZelObject {
public:
    static constexpr int32_t kMaxEntries = 256;

    static ZelPalette* Create();  // count 1, no entries
    void Free() override;         // drops the entries
    void Releasei() override;

    // Resizes to n entries (0 to 256), keeping the old ones and zeroing new
    // ones. Returns 0, or -1 (unchanged) for n outside the range.
    int32_t Realloc(int32_t n);
    int32_t GetCount() const { return m_count; }
    uint32_t* GetEntries() { return m_entries; }
    const uint32_t* GetEntries() const { return m_entries; }
    // Entry i, 0 outside the table.
    uint32_t GetEntry(int32_t i) const;
    // The entry nearest to rgb (squared distance over R, G, B; the lowest
    // index on a tie); 0 for an empty palette.
    int32_t GetIndex(uint32_t rgb) const;

private:
    ZelPalette() = default;
    ~ZelPalette() override = default;

    uint32_t m_entries[kMaxEntries] = {};
    int32_t m_count = 0;
};
