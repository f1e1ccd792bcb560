#pragma once
#include <cstdint>

#include "document/TagCreator.h"

// Maps tag names to the factories of their elements. Shared as a plain
// pointer for the plug-in's lifetime: no count, and nobody deletes it
// through this interface.
class TagRegistryInterface {
public:
    // Each returns the index at which the creator was inserted.
    virtual int32_t RegisterTag(const TagCreator& creator) = 0;           // 0
    virtual int32_t RegisterDocumentType(const TagCreator& creator) = 0;  // 1
    // The root for a page text: the first document type (by name) whose
    // opening tag occurs anywhere in it; null when none does.
    virtual Element* CreateDocument(const ZelString& text) = 0;           // 2
    virtual Element* CreateByName(const ZelString& name) = 0;             // 3
    virtual Element* CreateById(const ObjectId& id) = 0;                  // 4
    virtual int32_t UnregisterByName(const ZelString& name) = 0;          // 5: always -1
    virtual int32_t UnregisterById(const ObjectId& id) = 0;               // 6

protected:
    ~TagRegistryInterface() = default;
};
