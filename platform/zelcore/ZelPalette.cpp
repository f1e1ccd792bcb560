/*
 * Keeps a colour table in an array inside the object, so resizing changes the count and pointers
 * to the entries stay valid while the object lives. Reads and the nearest-colour search look only
 * at the counted entries.
 */
#include "zelcore/ZelPalette.h"

#include "zelcore/ZelMem.h"

ZelPalette* ZelPalette::Create() { return new ZelPalette(); }

void ZelPalette::Free() { m_count = 0; }

void ZelPalette::Releasei() { delete this; }

int32_t ZelPalette::Realloc(int32_t n) {
    if (n < 0 || n > kMaxEntries) return -1;
    // Shrinking leaves old values behind; going from 4 entries to 2 and back must show zeros in 2
    // and 3.
    if (n > m_count) ZelMem::Set(m_entries + m_count, 0, size_t(n - m_count) * sizeof(uint32_t));
    m_count = n;
    return 0;
}

uint32_t ZelPalette::GetEntry(int32_t i) const { return i >= 0 && i < m_count ? m_entries[i] : 0; }

int32_t ZelPalette::GetIndex(uint32_t rgb) const {
    int32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int32_t i = 0; i < m_count; ++i) {
        uint32_t e = m_entries[i];
        int64_t dr = int64_t(e >> 16 & 0xFF) - int64_t(rgb >> 16 & 0xFF);
        int64_t dg = int64_t(e >> 8 & 0xFF) - int64_t(rgb >> 8 & 0xFF);
        int64_t db = int64_t(e & 0xFF) - int64_t(rgb & 0xFF);
        int64_t d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}
