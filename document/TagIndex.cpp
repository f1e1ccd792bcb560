#include "document/TagIndex.h"

#include <algorithm>
#include <random>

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

// The hash of the text from a position up to the next stop, kept while
// walking backwards: prepending a unit c to a name of length L adds
// c * base^L.
struct NameHash {
    uint64_t hash = 0;
    uint64_t power = 1;
    int32_t stop = -1;

    void StopAt(int32_t at) {
        hash = 0;
        power = 1;
        stop = at;
    }
    void Prepend(char16_t c, uint64_t base) {
        hash = AddMod(MulMod(c, power), hash);
        power = MulMod(power, base);
    }
};

}  // namespace

uint64_t TagIndex::Hash(const char16_t* s, int32_t n) {
    uint64_t h = 0, b = Base();
    for (int32_t i = 0; i < n; ++i) h = AddMod(MulMod(h, b), s[i]);
    return h;
}

TagIndex::TagIndex(const char16_t* text, int32_t length) : m_text(text) {
    // Walk backwards keeping the hash of the text from i up to the next stop:
    // ">" or " " for start-tag names, ">" for end-tag names.
    const uint64_t b = Base();
    NameHash open, close;
    std::vector<Tag> found;  // last tag first
    for (int32_t i = length - 1; i >= 0; --i) {
        char16_t c = text[i];
        if (c == u'>' || c == u' ') open.StopAt(i);
        else open.Prepend(c, b);
        if (c == u'>') close.StopAt(i);
        else close.Prepend(c, b);
        if (i >= 1 && text[i - 1] == u'<' && open.stop >= 0)
            found.push_back({open.hash, open.stop - i, (i - 1) * 2});
        if (i >= 2 && text[i - 1] == u'/' && text[i - 2] == u'<' && close.stop >= 0)
            found.push_back({close.hash, close.stop - i, (i - 2) * 2 + 1});
    }
    // Distribute into buckets, at least as many as tags, keeping text order
    // (so that no sorting is needed and the cost stays linear).
    size_t buckets = 1;
    while (buckets < found.size()) buckets *= 2;
    m_bucketMask = buckets - 1;
    m_bucketStart.assign(buckets + 1, 0);
    for (const Tag& t : found) ++m_bucketStart[(t.hash & m_bucketMask) + 1];
    for (size_t b = 0; b < buckets; ++b) m_bucketStart[b + 1] += m_bucketStart[b];
    std::vector<int32_t> next(m_bucketStart.begin(), m_bucketStart.end() - 1);
    m_tags.resize(found.size());
    for (auto it = found.rbegin(); it != found.rend(); ++it) m_tags[size_t(next[it->hash & m_bucketMask]++)] = *it;
}

bool TagIndex::CanIndex(const ZelString& name) {
    const char16_t* s = name.GetBuffer();
    for (int32_t i = 0; i < name.GetLength(); ++i)
        if (s[i] == u'>' || s[i] == u' ') return false;
    return true;
}

const TagIndex::NameTags& TagIndex::TagsOf(const ZelString& name) const {
    const char16_t* s = name.GetBuffer();
    int32_t n = name.GetLength();
    std::u16string key(s, size_t(n));
    auto found = m_byName.find(key);
    if (found != m_byName.end()) return found->second;

    NameTags& tags = m_byName[key];
    std::vector<bool> isEnd;
    uint64_t hash = Hash(s, n);
    size_t bucket = hash & m_bucketMask;
    for (int32_t t = m_bucketStart[bucket]; t < m_bucketStart[bucket + 1]; ++t) {
        const Tag* it = &m_tags[size_t(t)];
        if (it->hash != hash || it->length != n) continue;
        int32_t pos = it->posAndKind / 2;
        bool end = it->posAndKind & 1;
        // A different name with the same hash is not a tag of this one.
        if (!std::equal(s, s + n, m_text + pos + (end ? 2 : 1))) continue;
        tags.positions.push_back(pos);
        isEnd.push_back(end);
    }
    // An end tag closes what starts just before it; after a start tag, the
    // element ends where the one starting after that start tag's own end tag
    // ends.
    int32_t count = int32_t(tags.positions.size());
    tags.closing.assign(size_t(count), -1);
    for (int32_t i = count - 1; i >= 0; --i) {
        if (isEnd[size_t(i)]) {
            tags.closing[size_t(i)] = i;
        } else {
            int32_t inner = i + 1 < count ? tags.closing[size_t(i + 1)] : -1;
            if (inner >= 0 && inner + 1 < count) tags.closing[size_t(i)] = tags.closing[size_t(inner + 1)];
        }
    }
    return tags;
}

int32_t TagIndex::FindClosingTag(const ZelString& name, int32_t from, int32_t limit) const {
    const NameTags& tags = TagsOf(name);
    auto first = std::lower_bound(tags.positions.begin(), tags.positions.end(), from);
    if (first == tags.positions.end()) return -1;
    int32_t closing = tags.closing[size_t(first - tags.positions.begin())];
    if (closing < 0) return -1;
    int32_t pos = tags.positions[size_t(closing)];
    // Tags that end beyond the limit are not in the caller's text, and
    // neither is anything after them.
    return pos + name.GetLength() + 3 <= limit ? pos : -1;
}
