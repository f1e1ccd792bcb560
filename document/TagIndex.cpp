#include "document/TagIndex.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/Markup.h"

namespace {

// A closing tag not yet worked out, and none.
constexpr int32_t kUnknown = -2;
constexpr int32_t kNone = -1;
// Tags passed that are kept rather than moved away from the rest.
constexpr size_t kFewTags = 64;

// Position of the first "<" at or after from that is followed by first and
// second (or other), or by "/" and those, or -1: the only places where a tag
// of a name that begins so can lie.
int32_t Candidate(const char* text, int32_t from, int32_t length, char first, char second, char other) {
    int32_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each beside the three after it.
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i want = _mm_set1_epi8(first);
    const __m128i want2 = _mm_set1_epi8(second);
    const __m128i other2 = _mm_set1_epi8(other);
    auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    auto secondAt = [&](__m128i bytes) {
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, want2), _mm_cmpeq_epi8(bytes, other2));
    };
    for (; i + 19 <= length; i += 16) {
        const __m128i u1 = load(text + i + 1), u2 = load(text + i + 2);
        __m128i starts = _mm_and_si128(_mm_cmpeq_epi8(u1, want), secondAt(u2));
        __m128i ends = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(u1, slash), _mm_cmpeq_epi8(u2, want)),
                                     secondAt(load(text + i + 3)));
        __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(load(text + i), lt), _mm_or_si128(starts, ends));
        if (int mask = _mm_movemask_epi8(hits)) return i + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; i < length; ++i) {
        if (text[i] != '<' || i + 2 >= length) continue;
        const bool start = text[i + 1] == first && (text[i + 2] == second || text[i + 2] == other);
        const bool end = text[i + 1] == '/' && text[i + 2] == first && i + 3 < length &&
                         (text[i + 3] == second || text[i + 3] == other);
        if (start || end) return i;
    }
    return -1;
}

bool SameUnits(const char* a, const char* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

// The tags of one name read so far and not yet let go, numbered in text
// order from where reading last started.
struct TagIndex::NameTags {
    struct Tag {
        int32_t posAndKind;  // position * 2, + 1 for an end tag
        int32_t closing;     // the number of the tag Closing gives, once known
    };
    std::string name;
    std::vector<Tag> held;  // the tags of numbers base on
    int32_t base = 0;
    int32_t start = 0;    // every tag from this position on is held or still to be read
    int32_t scanned = 0;  // where reading goes on
    bool ended = false;   // the text has no more tags of the name
    size_t next = 0;      // where the last ask's tag lies in held

    Tag& At(int32_t k) { return held[size_t(k - base)]; }
    int32_t Position(size_t i) const { return held[i].posAndKind / 2; }
    void Restart(int32_t from) {
        held.clear();
        base = 0;
        start = scanned = from;
        ended = false;
        next = 0;
    }
};

TagIndex::TagIndex(const char* text, int32_t length) : m_text(text), m_length(length) {}

TagIndex::~TagIndex() = default;

bool TagIndex::CanIndex(const char* name, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (name[i] == '>' || name[i] == ' ') return false;
    return true;
}

TagIndex::NameTags& TagIndex::TagsOf(const char* name, int32_t n) const {
    auto same = [&](const NameTags& tags) {
        return tags.name.size() == size_t(n) && SameUnits(tags.name.data(), name, n);
    };
    if (m_last < m_names.size() && same(*m_names[m_last])) return *m_names[m_last];
    for (m_last = 0; m_last < m_names.size(); ++m_last)
        if (same(*m_names[m_last])) return *m_names[m_last];
    auto tags = std::make_unique<NameTags>();
    tags->name.assign(name, size_t(n));
    m_names.push_back(std::move(tags));
    return *m_names.back();
}

bool TagIndex::ReadTag(NameTags& tags) const {
    if (tags.ended) return false;
    const char* t = m_text;
    const int32_t length = m_length;
    const char* name = tags.name.data();
    const int32_t n = int32_t(tags.name.size());
    // The unit after a one-unit name is a ">" or a space.
    const char second = n > 1 ? name[1] : '>', other = n > 1 ? name[1] : ' ';
    auto next = [&](int32_t from) {
        return n ? Candidate(t, from, length, name[0], second, other) : Markup::Scan(t, from, length, '<', '<');
    };
    for (int32_t i = next(tags.scanned); i >= 0; i = next(i + 1)) {
        int32_t kind = -1;
        if (i + 1 + n < length && SameUnits(t + i + 1, name, n) && (t[i + 1 + n] == '>' || t[i + 1 + n] == ' '))
            kind = 0;
        else if (i + 2 + n < length && t[i + 1] == '/' && SameUnits(t + i + 2, name, n) && t[i + 2 + n] == '>')
            kind = 1;
        if (kind < 0) continue;
        tags.scanned = i + 1;
        tags.held.push_back({i * 2 + kind, kUnknown});
        return true;
    }
    tags.scanned = length;
    tags.ended = true;
    return false;
}

bool TagIndex::Reach(NameTags& tags, int32_t k) const {
    while (k - tags.base >= int32_t(tags.held.size()))
        if (!ReadTag(tags)) return false;
    return true;
}

int32_t TagIndex::Closing(NameTags& tags, int32_t k) const {
    // An end tag closes what starts just before it; after a start tag, the
    // element ends where the one starting after that start tag's own end tag
    // ends. Each tag's answer is worked out once, the tags that wait on
    // another kept here rather than on the stack (a name can nest deeply).
    // An entry is a tag's number * 2, + 1 once its own end tag is known and
    // it waits on the tag after that.
    std::vector<int32_t>& waiting = m_waiting;
    waiting.clear();
    int32_t at = k;
    for (;;) {
        int32_t found;
        if (!Reach(tags, at)) {
            found = kNone;
        } else if (NameTags::Tag& tag = tags.At(at); tag.closing != kUnknown) {
            found = tag.closing;
        } else if (tag.posAndKind & 1) {
            found = tag.closing = at;
        } else {
            waiting.push_back(at * 2);
            ++at;
            continue;
        }
        // found answers at: it goes to the tags that wait on it.
        for (;;) {
            if (waiting.empty()) return found;
            const int32_t w = waiting.back();
            if (!(w & 1) && found != kNone) {
                waiting.back() = w + 1;
                at = found + 1;
                break;
            }
            tags.At(w / 2).closing = found;
            waiting.pop_back();
        }
    }
}

int32_t TagIndex::FindClosingTag(const char* name, int32_t n, int32_t from, int32_t limit) const {
    NameTags& tags = TagsOf(name, n);
    if (from < tags.start) tags.Restart(from);
    std::vector<NameTags::Tag>& held = tags.held;
    // The tag at or after from: mostly a few after the last ask's, else
    // found by halving among those held. When every held tag lies before
    // from they are let go and reading goes on from there.
    size_t at = std::min(tags.next, held.size());
    if (at > 0 && tags.Position(at - 1) >= from) at = 0;
    for (int steps = 0; at < held.size() && tags.Position(at) < from; ++at) {
        if (++steps > 4) {
            at = size_t(std::lower_bound(held.begin() + std::ptrdiff_t(at), held.end(), from,
                                         [](const NameTags::Tag& tag, int32_t p) { return tag.posAndKind / 2 < p; }) -
                        held.begin());
            break;
        }
    }
    if (at == held.size()) {
        tags.base += int32_t(held.size());
        held.clear();
        tags.start = from;
        tags.scanned = std::max(tags.scanned, from);
        if (!ReadTag(tags)) return -1;
        at = 0;
    }
    // The tags before it are let go once they are many and half of those
    // held.
    if (at >= kFewTags && 2 * at >= held.size()) {
        tags.start = tags.Position(at - 1) + 1;
        held.erase(held.begin(), held.begin() + std::ptrdiff_t(at));
        tags.base += int32_t(at);
        at = 0;
    }
    tags.next = at;
    const int32_t closing = Closing(tags, tags.base + int32_t(at));
    if (closing < 0) return -1;
    int32_t pos = tags.At(closing).posAndKind / 2;
    // Tags that end beyond the limit are not in the caller's text, and
    // neither is anything after them.
    return pos + n + 3 <= limit ? pos : -1;
}
