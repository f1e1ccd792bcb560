#pragma once
#include <cstdint>

#include "core/HistoryList.h"
#include "core/host/PageRequest.h"
#include "core/VarList.h"
#include "document/TickList.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class NetManager;
class ZelEngine;
class VekKIVEngine;
class PageOwner;

// The record of the page a browser control shows. The control embeds it and
// every element of the page keeps its number. It owns the manager and the
// UI engine; it is made and ended in its own file, where their classes are
// known, so that its users need not know them.
struct PageContext {
    ZelRef<NetManager> manager;
    ZelEngine* hostEngine = nullptr;
    ZelRef<VekKIVEngine> uiEngine;
    ZelString title;
    ZelString baseUrl;
    VarList variables;
    HistoryList history;
    PageRequest request;                // the navigation in progress
    ZelString fragment;                 // the element or card to show
    PageOwner* owner = nullptr;         // the browser control
    uint32_t pageBackgroundColor = 0;
    uint32_t pageTextColor = 0;
    uint32_t pageLinkColor = 255;
    uint32_t defaultBackgroundColor = 0;
    uint32_t defaultTextColor = 0;
    uint32_t defaultLinkColor = 255;
    int32_t lineSpacing = 0;
    int32_t imageRequestFlags = 0;      // 0, or 2 to prefer cached copies
    TickList ticking;                   // the elements that act on the host's tick

    PageContext();
    ~PageContext();
    // The page's number among the live pages (a SlotTable's), which the
    // elements keep.
    uint16_t GetSlot() const { return m_slot; }
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;

private:
    uint16_t m_slot;
};
