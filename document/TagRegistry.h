#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/TagRegistryInterface.h"

// Two creator lists, each kept in ZelTextUtil::Strcmp order of the names (the
// look-ups search them by halves): document types and element tags. Names
// are matched exactly, so tags written in capitals find no creator.
class TagRegistry : public TagRegistryInterface {
public:
    TagRegistry() = default;
    ~TagRegistry() = default;
    TagRegistry(const TagRegistry&) = delete;
    TagRegistry& operator=(const TagRegistry&) = delete;

    int32_t RegisterTag(const TagCreator& creator) override;
    int32_t RegisterDocumentType(const TagCreator& creator) override;
    Element* CreateDocument(const ZelString& text) override;
    Element* CreateByName(const ZelString& name) override;
    // The same for a name of n units that need not be 0-terminated (it ends
    // at n or at a 0 unit before).
    Element* CreateByName(const char16_t* name, int32_t n);
    // The same for a name of n bytes of narrow text (ZelNarrowText).
    Element* CreateByName(const char* name, int32_t n);
    Element* CreateById(const ObjectId& id) override;
    int32_t UnregisterByName(const ZelString& name) override;
    int32_t UnregisterById(const ObjectId& id) override;

    const TagCreatorList& GetDocumentTypes() const { return m_documentTypes; }
    const TagCreatorList& GetTags() const { return m_tags; }

private:
    struct PackedName {
        uint64_t key;
        int32_t index;  // of the creator that the search by halves finds
    };
    // A tag name (n units, or up to a 0 unit) that Markup::PackName packs,
    // packed with its length into key, so that equal keys are equal names;
    // narrow or wide.
    template <class Unit>
    static bool Pack(const Unit* name, int32_t n, uint64_t& key);
    // The index of the creator of the packed name key, or -1.
    int32_t PackedIndex(uint64_t key) const;
    // The index of a creator of the name (n units, or up to a 0 unit),
    // searched by halves; -1 when there is none.
    int32_t SearchByHalves(const char16_t* name, int32_t n) const;
    // Rebuilds m_packed after the tags changed.
    void PackTags();
    size_t SlotOf(uint64_t key) const;

    static int32_t InsertSorted(TagCreatorList& list, const TagCreator& creator);
    static void RemoveNamed(TagCreatorList& list, const ZelString& name);
    static int32_t RemoveFirstWithId(TagCreatorList& list, const ObjectId& id);

    // Destroyed in reverse: the tags first, then the document types.
    TagCreatorList m_documentTypes;
    TagCreatorList m_tags;
    // The packed names of the tags in a table by key (index -1: a free
    // slot): nearly every look-up is one of them, and a key compares at once.
    std::vector<PackedName> m_packed = std::vector<PackedName>(16, PackedName{0, -1});
    int m_packedShift = 60;  // 64 less the bits of a slot number
};
