/*
 * Keeps creators in two lists sorted by name, one for tags and one for document types, and makes
 * elements by calling the factory of the record found. A tag name is looked up in a hash table of
 * packed names, or by halving the sorted list when it does not pack. The table holds list
 * positions, so a change to the tag list must be followed by PackTags before the next lookup.
 */
#include "document/TagRegistry.h"

#include "document/Element.h"
#include "document/Markup.h"

namespace {

// As ZelTextUtil::Strcmp of x, ended after n units, with y, inline: every
// tag of a page is looked up here.
int32_t Compare(const char16_t* x, int32_t n, const char16_t* y) {
    int32_t i = 0;
    for (; i < n && x[i] && x[i] == y[i]; ++i) {
    }
    // A name that has run out counts as a zero unit, so a prefix sorts first: "b" against "br"
    // gives 0 - 'r', which is negative.
    return int32_t(i < n ? x[i] : u'\0') - int32_t(y[i]);
}

int32_t Compare(const ZelString& a, const ZelString& b) { return Compare(a.GetBuffer(), a.GetLength(), b.GetBuffer()); }

// A record without a factory gives null, just as an unknown name does.
Element* Make(const TagCreator& creator) { return creator.factory ? creator.factory() : nullptr; }

}  // namespace

int32_t TagRegistry::InsertSorted(TagCreatorList& list, const TagCreator& creator) {
    int32_t count = list.GetCount();
    int32_t at;
    if (count == 0 || Compare(creator.name, list.GetAt(0).name) < 0) {
        at = 0;
    } else if (Compare(creator.name, list.GetAt(count - 1).name) >= 0) {
        at = count;
    } else {
        // Between the ends: an equal name goes before the first of the equal
        // names (right after the first record when that one is equal).
        int32_t lo = count - 1, hi = 0;
        // Here lo is the upper index and hi the lower. The record at lo is never less than the new
        // name, and the loop narrows the gap to one. Inserting d into a, c, e starts with lo 2 and
        // hi 0; mid 1 holds c, so hi becomes 1 and d goes in at 2.
        while (lo - hi != 1) {
            int32_t mid = (lo + hi) / 2;
            if (Compare(creator.name, list.GetAt(mid).name) <= 0) lo = mid;
            else hi = mid;
        }
        at = lo;
    }
    list.InsertEmpty(at, 1);
    list.GetAt(at) = creator;
    return at;
}

int32_t TagRegistry::RegisterTag(const TagCreator& creator) {
    int32_t at = InsertSorted(m_tags, creator);
    // The insertion shifts the positions after it, which the packed table still holds as they
    // were.
    PackTags();
    return at;
}

int32_t TagRegistry::RegisterDocumentType(const TagCreator& creator) {
    return InsertSorted(m_documentTypes, creator);
}

Element* TagRegistry::CreateDocument(const ZelString& text) {
    for (int32_t i = 0; i < m_documentTypes.GetCount(); ++i) {
        const TagCreator& type = m_documentTypes.GetAt(i);
        ZelString open = ZelString(u"<") + type.name;
        // The first type in list order wins, wherever its tag lies in the text. The ">" or space
        // keeps a type from matching a longer tag name that begins with it.
        if (text.Find(open + u">") >= 0 || text.Find(open + u" ") >= 0) return Make(type);
    }
    return nullptr;
}

Element* TagRegistry::CreateByName(const ZelString& name) {
    return CreateByName(name.GetBuffer(), name.GetLength());
}

template <class Unit>
bool TagRegistry::Pack(const Unit* name, int32_t n, uint64_t& key) {
    // Stops at a zero unit as Compare does, so both ways of lookup see the same name.
    int32_t length = 0;
    while (length < n && name[length]) ++length;
    uint64_t bits;
    if (!Markup::PackName(name, length, bits)) return false;
    key = uint64_t(length) << 56 | bits;
    return true;
}

int32_t TagRegistry::SearchByHalves(const char16_t* name, int32_t n) const {
    int32_t count = m_tags.GetCount();
    if (count == 0) return -1;
    // Both ends are tested first because the loop below looks only strictly between lo and hi.
    if (Compare(name, n, m_tags.GetAt(0).name.GetBuffer()) == 0) return 0;
    if (Compare(name, n, m_tags.GetAt(count - 1).name.GetBuffer()) == 0) return count - 1;
    int32_t lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        int32_t mid = (lo + hi) / 2;
        int32_t c = Compare(name, n, m_tags.GetAt(mid).name.GetBuffer());
        if (c == 0) return mid;
        if (c > 0) lo = mid;
        else hi = mid;
    }
    return -1;
}

size_t TagRegistry::SlotOf(uint64_t key) const {
    // The high bits of a multiplicative hash: keys differ mostly in their low bits.
    return size_t((key * 0x9E3779B97F4A7C15ull) >> m_packedShift);
}

void TagRegistry::PackTags() {
    // A table at least twice the names, probed forward from each key's slot.
    size_t slots = 16;
    // The shift is 64 less the bits of a slot number: 60 for 16 slots. Nine tags need at least 18
    // slots, so the table grows to 32 and the shift drops to 59.
    m_packedShift = 60;
    while (slots < 2 * size_t(m_tags.GetCount())) {
        slots *= 2;
        --m_packedShift;
    }
    // An index of -1 marks a free slot; the key alone does not.
    m_packed.assign(slots, PackedName{0, -1});
    for (int32_t i = 0; i < m_tags.GetCount(); ++i) {
        const ZelString& name = m_tags.GetAt(i).name;
        uint64_t key;
        // Names left out here are still found, since CreateByName searches the list for a name
        // that does not pack.
        if (!Pack(name.GetBuffer(), name.GetLength(), key)) continue;
        size_t at = SlotOf(key);
        while (m_packed[at].index >= 0 && m_packed[at].key != key) at = (at + 1) & (slots - 1);
        // Equal names have one key and find one creator.
        if (m_packed[at].index < 0) m_packed[at] = {key, SearchByHalves(name.GetBuffer(), name.GetLength())};
    }
}

int32_t TagRegistry::PackedIndex(uint64_t key) const {
    // The probe ends because at least half the slots are free, and the mask wraps it because the
    // size is a power of two.
    for (size_t slot = SlotOf(key); m_packed[slot].index >= 0; slot = (slot + 1) & (m_packed.size() - 1))
        if (m_packed[slot].key == key) return m_packed[slot].index;
    return -1;
}

Element* TagRegistry::CreateByName(const char16_t* name, int32_t n) {
    uint64_t key;
    // A name that packs but is not in the table is not in the list either, so no second search
    // follows.
    const int32_t at = Pack(name, n, key) ? PackedIndex(key) : SearchByHalves(name, n);
    return at < 0 ? nullptr : Make(m_tags.GetAt(at));
}

Element* TagRegistry::CreateByName(const char* name, int32_t n) {
    uint64_t key;
    // A name that does not pack is rare: it is searched for as units.
    if (!Pack(name, n, key)) return CreateByName(ZelString::FromNarrow(name, n));
    const int32_t at = PackedIndex(key);
    return at < 0 ? nullptr : Make(m_tags.GetAt(at));
}

Element* TagRegistry::CreateById(const ObjectId& id) {
    // The list is ordered by name, not by id, so this is a plain scan; the first match in name
    // order is used.
    for (int32_t i = 0; i < m_tags.GetCount(); ++i)
        if (m_tags.GetAt(i).id == id) return Make(m_tags.GetAt(i));
    return nullptr;
}

void TagRegistry::RemoveNamed(TagCreatorList& list, const ZelString& name) {
    // Runs backward so that a removal does not shift records still to be checked.
    for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        if (list.GetAt(i).name == name) list.RemoveAt(i, 1);
}

int32_t TagRegistry::UnregisterByName(const ZelString& name) {
    RemoveNamed(m_tags, name);
    RemoveNamed(m_documentTypes, name);
    PackTags();
    return -1;
}

int32_t TagRegistry::RemoveFirstWithId(TagCreatorList& list, const ObjectId& id) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.GetAt(i).id == id) {
            list.RemoveAt(i, 1);
            return 0;
        }
    }
    return -1;
}

int32_t TagRegistry::UnregisterById(const ObjectId& id) {
    // A document type is removed only when no tag has the id. The table holds tags alone, so that
    // path needs no repacking.
    if (RemoveFirstWithId(m_tags, id) != 0) return RemoveFirstWithId(m_documentTypes, id);
    PackTags();
    return 0;
}
