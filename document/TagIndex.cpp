#include "document/TagIndex.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/Markup.h"

namespace {

// A name's key. A name that Markup::PackName packs is packed whole, with its
// length above the bits and the top bit set: equal keys mean equal names,
// and the name is never read again. Any other name has key 0 and is
// compared with the text.
constexpr int32_t kPackedUnits = Markup::kPackedUnits;
constexpr uint64_t kPackedBit = uint64_t(1) << 63;

bool IsPacked(uint64_t key) { return (key & kPackedBit) != 0; }

uint64_t PackedKey(uint64_t bits, int32_t n) { return kPackedBit | uint64_t(n) << 56 | bits; }

uint64_t Key(const char16_t* s, int32_t n) {
    uint64_t bits;
    return Markup::PackName(s, n, bits) ? PackedKey(bits, n) : 0;
}

// The key of the text from a position up to a stop, kept while walking
// backwards, each unit read once.
class KeyBuilder {
public:
    // The name grows by the unit at at, which comes before it.
    void Prepend(const char16_t* at) {
        ++m_length;
        if (m_length <= kPackedUnits && *at < 0x80) m_bits |= uint64_t(*at) << (7 * (m_length - 1));
        else m_packed = false;
    }
    uint64_t Key() const { return m_packed ? PackedKey(m_bits, m_length) : 0; }

private:
    uint64_t m_bits = 0;
    int32_t m_length = 0;
    bool m_packed = true;
};

// At least the number of tags: each "<" gives a start tag, and one followed
// by "/" an end tag too.
size_t MostTags(const char16_t* text, int32_t length) {
    size_t most = 0;
    int32_t i = 0;
#if defined(__SSE2__)
    // Eight units at a time, each beside the unit after it, counted in
    // eight 16-bit lanes that are summed before they could overflow.
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i slash = _mm_set1_epi16(u'/');
    while (i + 9 <= length) {
        __m128i lanes = _mm_setzero_si128();
        for (int32_t round = 0; round < 16384 && i + 9 <= length; ++round, i += 8) {
            __m128i starts = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), lt);
            __m128i slashes = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1)), slash);
            // A match is -1 in its lane.
            lanes = _mm_sub_epi16(lanes, _mm_add_epi16(starts, _mm_and_si128(starts, slashes)));
        }
        alignas(16) uint16_t counts[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(counts), lanes);
        for (uint16_t c : counts) most += c;
    }
#endif
    for (; i < length; ++i)
        if (text[i] == u'<') most += i + 1 < length && text[i + 1] == u'/' ? 2 : 1;
    return most;
}

// Slots probed for a key before its name goes without a number: keys that
// crowd one part of the table cost the look-ups no more than this.
constexpr size_t kMostProbes = 16;

// Calls found(t) for every t, in order, at which names[t] is name.
template <typename Found>
void ForEachOf(const std::vector<uint16_t>& names, uint16_t name, Found found) {
    const uint16_t* at = names.data();
    const size_t count = names.size();
    size_t t = 0;
#if defined(__SSE2__)
    // Sixteen at a time, a bit each: most names are a small part of the tags.
    const __m128i want = _mm_set1_epi16(static_cast<short>(name));
    for (; t + 16 <= count; t += 16) {
        __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + t)), want);
        __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + t + 8)), want);
        for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high))); mask; mask &= mask - 1)
            found(t + size_t(__builtin_ctz(mask)));
    }
#endif
    for (; t < count; ++t)
        if (at[t] == name) found(t);
}

}  // namespace

inline void TagIndex::AddTag(uint64_t key, int32_t posAndKind) {
    const uint16_t name = NameOf(key);
    m_posAndKind.push_back(posAndKind);
    m_names.push_back(name);
    ++m_tagCounts[name];
}

inline size_t TagIndex::SlotOf(uint64_t key) const {
    const size_t mask = m_slots.size() - 1;
    // The high bits of a multiplicative hash: keys differ mostly in their
    // low bits.
    size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> m_slotShift);
    for (size_t probe = 0; probe < kMostProbes; ++probe, slot = (slot + 1) & mask)
        if (m_slots[slot] == key || m_slots[slot] == 0) return slot;
    return m_slots.size();
}

inline uint16_t TagIndex::NameOf(uint64_t key) {
    if (!IsPacked(key)) return kChecked;
    const size_t slot = SlotOf(key);
    if (slot < m_slots.size() && m_slots[slot] == key) return uint16_t(slot + 1);
    if (slot == m_slots.size() || 2 * m_numbered >= m_slots.size()) {
        m_refused = true;
        return kChecked;
    }
    m_slots[slot] = key;
    ++m_numbered;
    return uint16_t(slot + 1);
}

void TagIndex::FindTags(const char16_t* text, int32_t length) {
    for (int32_t i = 0;;) {
        int32_t first = Markup::Scan(text, i, length, u'<', u'<');
        if (first < 0) return;
        // Every "<" before the stop ends its name there: the names of one
        // stop are keyed together, from the stop backwards, so that each
        // unit is read once however many tags share it. Those names differ
        // in length, so each name's tags still come in text order.
        int32_t stop = Markup::Scan(text, first + 1, length, u'>', u' ');
        if (stop < 0) return;  // no later tag has a stop either
        // The start tag "/" N is the end tag N when N stops at a ">" (an end
        // tag's name with a space is never asked for).
        const bool closes = text[stop] == u'>';
        const int32_t units = stop - first - 1;
        if (units <= kPackedUnits) {
            // Most names are short ASCII and hold no "<": packed front to
            // back, the end tag's name being the name without its "/".
            uint64_t bits = 0;
            int32_t k = first + 1;
            for (; k < stop && text[k] < 0x80 && text[k] != u'<'; ++k) bits = bits << 7 | text[k];
            if (k == stop) {
                AddTag(PackedKey(bits, units), first * 2);
                if (closes && units > 0 && text[first + 1] == u'/') {
                    uint64_t endBits = bits & ((uint64_t(1) << (7 * (units - 1))) - 1);
                    AddTag(PackedKey(endBits, units - 1), first * 2 + 1);
                }
                i = stop + 1;
                continue;
            }
        }
        KeyBuilder name;
        for (int32_t j = stop; j > first; --j) {
            // text[j] is the stop itself at j == stop, never a "/".
            const bool endTag = closes && text[j] == u'/' && text[j - 1] == u'<';
            const uint64_t endKey = endTag ? name.Key() : 0;
            if (j < stop) name.Prepend(text + j);
            if (text[j - 1] != u'<') continue;
            AddTag(name.Key(), (j - 1) * 2);
            if (endTag) AddTag(endKey, (j - 1) * 2 + 1);
        }
        i = stop + 1;
    }
}

TagIndex::TagIndex(const char16_t* text, int32_t length) : m_text(text) {
    const size_t most = MostTags(text, length);
    m_posAndKind.reserve(most);
    m_names.reserve(most);
    // Room for twice the names a page of that many tags could number.
    size_t slots = 8;
    while (slots < 2 * std::min(most, kMostNames)) {
        slots *= 2;
        --m_slotShift;
    }
    m_slots.assign(slots, 0);
    m_tagCounts.assign(slots + 1, 0);
    m_bySlot.resize(slots);
    FindTags(text, length);
}

bool TagIndex::CanIndex(const char16_t* name, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (name[i] == u'>' || name[i] == u' ') return false;
    return true;
}

TagIndex::NameTags& TagIndex::TagsOf(const char16_t* s, int32_t n) const {
    const uint64_t key = Key(s, n);
    if (IsPacked(key)) {
        const size_t slot = SlotOf(key);
        if (slot < m_slots.size() && m_slots[slot] == key) {
            std::unique_ptr<NameTags>& tags = m_bySlot[slot];
            if (!tags) {
                tags = std::make_unique<NameTags>();
                Collect(s, n, uint16_t(slot + 1), *tags);
            }
            return *tags;
        }
        // Not in the text, unless the name is one that went without a number.
        if (!m_refused) return m_none;
    }
    std::u16string_view view(s, size_t(n));
    auto found = m_byName.find(view);
    if (found != m_byName.end()) return found->second;
    NameTags& tags = m_byName[std::u16string(view)];
    Collect(s, n, kChecked, tags);
    return tags;
}

void TagIndex::Collect(const char16_t* s, int32_t n, uint16_t name, NameTags& tags) const {
    std::vector<int32_t>& posAndKind = tags.positions;
    // The names without a number share their count.
    if (name != kChecked) posAndKind.reserve(m_tagCounts[name]);
    ForEachOf(m_names, name, [&](size_t t) {
        const int32_t at = m_posAndKind[t];
        if (name == kChecked) {
            // Another name, which differs in a unit or in where its stop
            // comes (the stop ends the comparison inside the text, as the
            // name has none).
            const char16_t* written = m_text + at / 2 + ((at & 1) ? 2 : 1);
            int32_t k = 0;
            while (k < n && written[k] == s[k]) ++k;
            if (k < n || (written[n] != u'>' && written[n] != u' ')) return;
        }
        posAndKind.push_back(at);
    });
    const int32_t tagCount = int32_t(posAndKind.size());
    // An end tag closes what starts just before it; after a start tag, the
    // element ends where the one starting after that start tag's own end tag
    // ends.
    tags.closing.assign(size_t(tagCount), -1);
    for (int32_t i = tagCount - 1; i >= 0; --i) {
        if (posAndKind[size_t(i)] & 1) {
            tags.closing[size_t(i)] = i;
        } else {
            int32_t inner = i + 1 < tagCount ? tags.closing[size_t(i + 1)] : -1;
            if (inner >= 0 && inner + 1 < tagCount) tags.closing[size_t(i)] = tags.closing[size_t(inner + 1)];
        }
    }
    for (int32_t& at : posAndKind) at /= 2;
}

int32_t TagIndex::FindClosingTag(const char16_t* name, int32_t n, int32_t from, int32_t limit) const {
    NameTags& tags = TagsOf(name, n);
    const std::vector<int32_t>& positions = tags.positions;
    // The parse asks for one name's tags mostly in text order: the search
    // starts where the last one ended and steps forward a few tags before it
    // falls back to halving.
    size_t at = tags.next;
    if (at > 0 && positions[at - 1] >= from) at = 0;
    for (int steps = 0; at < positions.size() && positions[at] < from; ++at) {
        if (++steps > 4) {
            at = size_t(std::lower_bound(positions.begin() + std::ptrdiff_t(at), positions.end(), from) -
                        positions.begin());
            break;
        }
    }
    tags.next = at;
    if (at == positions.size()) return -1;
    int32_t closing = tags.closing[at];
    if (closing < 0) return -1;
    int32_t pos = positions[size_t(closing)];
    // Tags that end beyond the limit are not in the caller's text, and
    // neither is anything after them.
    return pos + n + 3 <= limit ? pos : -1;
}
