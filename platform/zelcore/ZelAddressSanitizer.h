#pragma once

// ZEL_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer. Such a build
// takes every block from the sanitizer's own allocator, which sees each
// lifetime (use after free, sizes on delete), instead of the small-block
// pool.
#if defined(__SANITIZE_ADDRESS__)
#define ZEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZEL_ADDRESS_SANITIZER
#define ZEL_ADDRESS_SANITIZER 0
#endif
