#pragma once
#include <cstdint>

#include "zelcore/ZELDATETIME.h"
#include "zelcore/ZelString.h"

// One cached URL, copied by value.
struct CacheEntry {
    ZelString url;           // the key, lower-cased
    ZelString path;          // the cached file; never stored in the index file
    int32_t size = 0;        // bytes when recorded; a lookup answers the current length
    ZELDATETIME date{};      // the resource's date as the server gave it
    ZELDATETIME accessTime{};  // when the entry was last recorded or used (UTC)
};
