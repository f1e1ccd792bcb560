/*
 * Ranks entries by later access day, then by larger size, ignoring the time of day.
 */
#include "net/CacheEntry.h"

#include <tuple>

bool CacheEntry::Precedes(const CacheEntry& a, const CacheEntry& b) {
    const ZELDATETIME& x = a.accessTime;
    const ZELDATETIME& y = b.accessTime;
    return std::tie(x.year, x.month, x.day, a.size) > std::tie(y.year, y.month, y.day, b.size);
}
