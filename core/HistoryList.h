#pragma once
#include <cstdint>

#include "core/host/PageRequest.h"
#include "core/TypedList.h"

// The browser history: an owning list of requests.
class HistoryList : public TypedList<PageRequest> {
public:
    // The newest entry; callers check that the list is not empty.
    PageRequest& Last() { return GetAt(GetCount() - 1); }
    const PageRequest& Last() const { return GetAt(GetCount() - 1); }
};
