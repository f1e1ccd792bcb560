#include "document/TagIndex.h"

#include <algorithm>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/Markup.h"

namespace {

// Polynomial hashing modulo the Mersenne prime 2^61 - 1 with a random base:
// names are compared in full before a hit counts, the hash only has to keep
// unrelated names apart, and an unknown base keeps pages from choosing
// collisions.
constexpr uint64_t kModulus = (uint64_t(1) << 61) - 1;

uint64_t MulMod(uint64_t a, uint64_t b) {
    unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    uint64_t r = uint64_t(p & kModulus) + uint64_t(p >> 61);
    while (r >= kModulus) r -= kModulus;
    return r;
}

uint64_t AddMod(uint64_t a, uint64_t b) {
    uint64_t r = a + b;
    return r >= kModulus ? r - kModulus : r;
}

uint64_t Base() {
    static const uint64_t base = [] {
        std::random_device device;
        uint64_t b = (uint64_t(device()) << 32) ^ device();
        return 65537 + b % (kModulus - 65537);
    }();
    return base;
}

uint64_t Hash(const char16_t* s, int32_t n) {
    uint64_t h = 0, b = Base();
    for (int32_t i = 0; i < n; ++i) h = AddMod(MulMod(h, b), s[i]);
    return h;
}

// A name's key. A name of at most kPackedUnits ASCII units (as tag names
// almost always are) is packed whole, seven bits a unit, with its length
// above them and the top bit set: equal keys mean equal names, and the
// name is never read again. The key of any other name is its hash, below
// 2^61, and names of equal keys still have to be compared.
constexpr int32_t kPackedUnits = 8;
constexpr uint64_t kPackedBit = uint64_t(1) << 63;

bool IsPacked(uint64_t key) { return (key & kPackedBit) != 0; }

uint64_t PackedKey(uint64_t bits, int32_t n) { return kPackedBit | uint64_t(n) << 56 | bits; }

uint64_t Key(const char16_t* s, int32_t n) {
    if (n <= kPackedUnits) {
        uint64_t bits = 0;
        int32_t i = 0;
        for (; i < n && s[i] < 0x80; ++i) bits |= uint64_t(s[i]) << (7 * (n - 1 - i));
        if (i == n) return PackedKey(bits, n);
    }
    return Hash(s, n);
}

// The key of the text from a position up to a stop, kept while walking
// backwards: each unit is read once, and a name is hashed only from where
// it stops being packed.
class KeyBuilder {
public:
    // The name grows by the unit at at, which comes before it.
    void Prepend(const char16_t* at) {
        ++m_length;
        if (m_packed && m_length <= kPackedUnits && *at < 0x80) {
            m_bits |= uint64_t(*at) << (7 * (m_length - 1));
            return;
        }
        if (m_packed) {
            m_packed = false;
            m_hash = Hash(at, m_length);
            for (int32_t i = 0; i < m_length; ++i) m_power = MulMod(m_power, Base());
            return;
        }
        // Prepending a unit c to a name of length L adds c * base^L.
        m_hash = AddMod(MulMod(*at, m_power), m_hash);
        m_power = MulMod(m_power, Base());
    }
    uint64_t Key() const { return m_packed ? PackedKey(m_bits, m_length) : m_hash; }

private:
    uint64_t m_bits = 0;
    uint64_t m_hash = 0;
    uint64_t m_power = 1;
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

}  // namespace

void TagIndex::FindTags(const char16_t* text, int32_t length, std::vector<Tag>& tags) {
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
                tags.push_back({PackedKey(bits, units), first * 2, -1});
                if (closes && units > 0 && text[first + 1] == u'/') {
                    uint64_t endBits = bits & ((uint64_t(1) << (7 * (units - 1))) - 1);
                    tags.push_back({PackedKey(endBits, units - 1), first * 2 + 1, -1});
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
            tags.push_back({name.Key(), (j - 1) * 2, -1});
            if (endTag) tags.push_back({endKey, (j - 1) * 2 + 1, -1});
        }
        i = stop + 1;
    }
}

TagIndex::TagIndex(const char16_t* text, int32_t length) : m_text(text) {
    m_tags.reserve(MostTags(text, length));
    FindTags(text, length, m_tags);
    const size_t count = m_tags.size();
    // A bucket per tag up to kMostBuckets (a page has far fewer names than
    // that); each bucket's chain is linked from the back, so that it runs in
    // the order found and no sorting is needed.
    size_t buckets = 1;
    while (buckets < count && buckets < kMostBuckets) {
        buckets *= 2;
        --m_bucketShift;
    }
    m_bucketFirst.assign(buckets, -1);
    for (size_t t = count; t-- > 0;) {
        int32_t& first = m_bucketFirst[BucketOf(m_tags[t].key)];
        m_tags[t].nextInBucket = first;
        first = int32_t(t);
    }
}

size_t TagIndex::BucketOf(uint64_t key) const {
    // The high bits of a multiplicative hash: packed keys differ mostly in
    // their low bits.
    uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
    return m_bucketShift >= 64 ? 0 : size_t(mixed >> m_bucketShift);
}

bool TagIndex::CanIndex(const char16_t* name, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (name[i] == u'>' || name[i] == u' ') return false;
    return true;
}

TagIndex::NameTags& TagIndex::TagsOf(const char16_t* s, int32_t n) const {
    uint64_t key = Key(s, n);
    if (IsPacked(key)) {
        // The parse often asks for one name several times in a row.
        if (m_lastTags && m_lastKey == key) return *m_lastTags;
        auto [it, added] = m_byKey.try_emplace(key);
        if (added) Collect(s, n, key, it->second);
        m_lastKey = key;
        m_lastTags = &it->second;
        return it->second;
    }
    std::u16string_view view(s, size_t(n));
    auto found = m_byName.find(view);
    if (found != m_byName.end()) return found->second;
    NameTags& tags = m_byName[std::u16string(view)];
    Collect(s, n, key, tags);
    return tags;
}

void TagIndex::Collect(const char16_t* s, int32_t n, uint64_t key, NameTags& tags) const {
    std::vector<int32_t> posAndKind;
    for (int32_t t = m_bucketFirst[BucketOf(key)]; t >= 0; t = m_tags[size_t(t)].nextInBucket) {
        const Tag& it = m_tags[size_t(t)];
        if (it.key != key) continue;
        // A packed key is the name; a hash may be another name's, which
        // differs in a unit or in where its stop comes (the stop ends the
        // comparison inside the text, as the name has none).
        if (!IsPacked(key)) {
            const char16_t* name = m_text + it.posAndKind / 2 + ((it.posAndKind & 1) ? 2 : 1);
            int32_t k = 0;
            while (k < n && name[k] == s[k]) ++k;
            if (k < n || (name[n] != u'>' && name[n] != u' ')) continue;
        }
        posAndKind.push_back(it.posAndKind);
    }
    int32_t count = int32_t(posAndKind.size());
    tags.positions.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) tags.positions[size_t(i)] = posAndKind[size_t(i)] / 2;
    // An end tag closes what starts just before it; after a start tag, the
    // element ends where the one starting after that start tag's own end tag
    // ends.
    tags.closing.assign(size_t(count), -1);
    for (int32_t i = count - 1; i >= 0; --i) {
        if (posAndKind[size_t(i)] & 1) {
            tags.closing[size_t(i)] = i;
        } else {
            int32_t inner = i + 1 < count ? tags.closing[size_t(i + 1)] : -1;
            if (inner >= 0 && inner + 1 < count) tags.closing[size_t(i)] = tags.closing[size_t(inner + 1)];
        }
    }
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
