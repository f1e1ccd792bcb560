#pragma once
#include <cstdint>

// The (kind, id) key of every service and object query, and the identity of
// counted objects.
struct ObjectId {
    int32_t kind;
    int32_t id;

    constexpr ObjectId() : kind(0), id(0) {}
    constexpr ObjectId(int32_t k, int32_t i) : kind(k), id(i) {}
    constexpr bool operator==(const ObjectId&) const = default;
};
static_assert(sizeof(ObjectId) == 8, "ObjectId is two 32-bit words");
