#pragma once
#include <cstdint>
#include <memory>
#include <string>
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
// tags since p. That depends on the text from p on only.
//
// The parse asks for each name in text order, so each name's tags are read
// from the text only as far as an answer needs, and those the asks have
// passed are let go: the index holds little more than the tags between an
// ask and its answer. An ask before the ones already answered reads the
// name's tags again from there.
class TagIndex {
public:
    TagIndex(const char* text, int32_t length);
    ~TagIndex();
    TagIndex(const TagIndex&) = delete;
    TagIndex& operator=(const TagIndex&) = delete;

    // True for the names whose tags the index holds.
    static bool CanIndex(const char* name, int32_t n);
    // Position of the end tag that closes an element whose start tag lies
    // before from, counting only tags that end at or before limit; -1 when
    // there is none.
    int32_t FindClosingTag(const char* name, int32_t n, int32_t from, int32_t limit) const;

private:
    struct NameTags;

    NameTags& TagsOf(const char* name, int32_t n) const;
    // Reads the name's next tag from the text into tags; false at the end.
    bool ReadTag(NameTags& tags) const;
    // The held tag of number k (see NameTags), read when needed; null when
    // the text has fewer tags.
    bool Reach(NameTags& tags, int32_t k) const;
    // The number of the end tag that closes an element starting just
    // before tag k, or -1.
    int32_t Closing(NameTags& tags, int32_t k) const;

    const char* m_text;
    int32_t m_length;
    // The names asked for, a few per page.
    mutable std::vector<std::unique_ptr<NameTags>> m_names;
    mutable size_t m_last = 0;  // the name asked last
    // The tags waiting for their answer while one is worked out.
    mutable std::vector<int32_t> m_waiting;
};
