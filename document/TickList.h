#pragma once
#include <cstdint>
#include <vector>

class Element;

// The elements of a page that act on the host's tick, in the order they
// asked, which is the page's order (they ask while they are parsed). The
// page's tick visits these alone, so that the rest of the page costs
// nothing while it is idle.
class TickList {
public:
    // An element asks once; asking again changes nothing.
    void Add(Element* element);
    // Safe from inside a tick, the element's own included.
    void Remove(Element* element);
    // Ticks, in order, each element listed when the call began that is
    // still listed when its turn comes, holding it across its tick. An
    // element added meanwhile waits for the next call.
    void Tick();

private:
    struct Entry {
        Element* element;
        uint64_t serial;  // tells an entry from a later one at the same address
    };
    bool IsListed(const Entry& entry) const;

    std::vector<Entry> m_entries;
    uint64_t m_serial = 0;
};
