#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

// A walk over the entries of one folder that match a name pattern.
class ZelFindFile : public ZelObject {
public:
    // pattern is a folder joined with a name mask: "*" matches any run of
    // units, "?" one unit, letters match in either case, and "*.*" matches
    // every name, with or without a dot. flags 0 lists files and folders
    // alike ("." and ".." included); no other value is used. The entries
    // come sorted by name. Never null: a missing or unreadable folder gives
    // a finder whose name is empty at once.
    static ZelFindFile* FindFirst(const ZelString& pattern, int32_t flags);

    void Free() override;
    void Releasei() override;

    // The current entry's name; empty once the walk has ended.
    const ZelString& GetName() const;
    // Moves to the next entry: 0, or -1 when there is none (the name is then
    // empty).
    int32_t FindNext();

private:
    ZelFindFile() = default;

    std::vector<ZelString> m_names;
    size_t m_index = 0;
    ZelString m_none;
};
