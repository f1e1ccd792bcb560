#pragma once
#include <cstdint>
#include <memory>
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

    // Appends the start and end tags in one pass over the text, the tags
    // of each name in text order.
    void FindTags(const char16_t* text, int32_t length);
    void AddTag(uint64_t key, int32_t posAndKind);
    // The slot that holds key, else the free slot where it would go; the
    // table's size when neither lies within reach of its place.
    size_t SlotOf(uint64_t key) const;
    // The number of the name of a key (see Key in the source), given to it
    // when first seen; kChecked for the names that have none.
    uint16_t NameOf(uint64_t key);
    NameTags& TagsOf(const char16_t* s, int32_t n) const;
    // Fills tags with the tags whose name is s[0, n), of that number.
    void Collect(const char16_t* s, int32_t n, uint16_t name, NameTags& tags) const;

    const char16_t* m_text;
    // Per tag, in the order found (each name's in text order): its position
    // * 2, + 1 for an end tag, and the number of its name.
    std::vector<int32_t> m_posAndKind;
    std::vector<uint16_t> m_names;
    // The tags of names without a number (long ones, ones not in ASCII,
    // ones beyond the table's room) share this one and are told apart by
    // their text.
    static constexpr uint16_t kChecked = 0;
    // The keys of the numbered names, by hash; name number i + 1 is the key
    // in slot i (0 a free slot).
    std::vector<uint64_t> m_slots;
    int m_slotShift = 61;  // 64 less the bits of a slot number
    size_t m_numbered = 0;
    std::vector<uint32_t> m_tagCounts;  // per name number
    bool m_refused = false;  // a name that could be numbered went without
    static constexpr size_t kMostNames = 2048;  // a page has far fewer names
    // The names asked for so far: the numbered ones by slot, the others by
    // name; m_none for a name not in the text.
    mutable std::vector<std::unique_ptr<NameTags>> m_bySlot;
    mutable std::unordered_map<std::u16string, NameTags, ViewHash, std::equal_to<>> m_byName;
    mutable NameTags m_none;
};
