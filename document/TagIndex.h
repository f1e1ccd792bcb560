#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>


// The start and end tags of one markup text, found by name, so that pairing
// an element with its end tag costs the same wherever the end tag lies (or
// when it has none): without it every unclosed tag would search the rest of
// the page.
//
// A start tag of name N is "<" N ">" or "<" N " ", an end tag "</" N ">". For
// a name without ">" and " " no two such tags can overlap, so the tags of one
// name form a sequence; the element that starts before position p ends at
// the first end tag after p at which the end tags since p outnumber the start
// tags since p. That end tag is found for every p at once, per name, the
// first time the name is asked for.
class TagIndex {
public:
    TagIndex(const char16_t* text, int32_t length);

    // True for the names whose tags the index holds.
    static bool CanIndex(const char16_t* name, int32_t n);
    // Position of the end tag that closes an element whose start tag lies
    // before from, counting only tags that end at or before limit; -1 when
    // there is none.
    int32_t FindClosingTag(const char16_t* name, int32_t n, int32_t from, int32_t limit) const;

private:
    // One tag: the key (see Key in the source) of the name that follows "<"
    // (up to the first ">" or " ") or "</" (up to the first ">").
    struct Tag {
        uint64_t key;
        int32_t posAndKind;   // position * 2, + 1 for an end tag
        int32_t nextInBucket;  // the next tag of its bucket; -1 after the last
    };
    // The tags of one name in text order, and for each the index of the end
    // tag that closes an element starting just before it (-1 none).
    struct NameTags {
        std::vector<int32_t> positions;
        std::vector<int32_t> closing;
        size_t next = 0;  // where the last search ended
    };
    struct ViewHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
    };

    size_t BucketOf(uint64_t key) const;
    // Appends the start and end tags in one pass over the text, the tags
    // of each name in text order.
    static void FindTags(const char16_t* text, int32_t length, std::vector<Tag>& tags);
    NameTags& TagsOf(const char16_t* s, int32_t n) const;
    // Fills tags with the tags whose name is s[0, n), of that key.
    void Collect(const char16_t* s, int32_t n, uint64_t key, NameTags& tags) const;

    const char16_t* m_text;
    // All tags as found, each name's in text order, chained by the bucket
    // of their key in that order: all tags of one name share a bucket.
    std::vector<Tag> m_tags;
    std::vector<int32_t> m_bucketFirst;  // per bucket; -1 when empty
    int m_bucketShift = 64;  // 64 less the bits of a bucket number
    static constexpr size_t kMostBuckets = 4096;
    // The names asked for so far: packed ones by key, the others by name.
    mutable std::unordered_map<uint64_t, NameTags> m_byKey;
    // The packed name asked for last (nodes of the map stay where they are).
    mutable uint64_t m_lastKey = 0;
    mutable NameTags* m_lastTags = nullptr;
    mutable std::unordered_map<std::u16string, NameTags, ViewHash, std::equal_to<>> m_byName;
};
