#pragma once
#include "core/TypedList.h"
#include "zelcore/ObjectId.h"
#include "zelcore/ZelString.h"

class Element;

// A tag class's factory: a new element with a count of 1, or null.
using ElementFactory = Element* (*)();

// What the registry keeps for one tag name.
struct TagCreator {
    ObjectId id;
    ZelString name;  // as it must appear in the markup
    ElementFactory factory = nullptr;
};

using TagCreatorList = TypedList<TagCreator>;
