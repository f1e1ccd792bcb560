/*
 * Turns program paths into UTF-8 operating-system paths and, for writing, refuses those with a
 * parent component.
 */
#include "zelcore/ZelOsPath.h"

#include "zelcore/ZelString.h"

namespace {

bool HasParentComponent(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Only a whole component counts: "a/../b" matches, "a..b" does not.
        if (end - start == 2 && path.compare(start, 2, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool ZelOsPath::Map(const ZelString& path, Access access, std::string& out) {
    out.clear();
    if (path.IsEmpty()) return false;
    ZelString mapped(path);
    char16_t* units = mapped.GetData();
    for (int32_t i = 0; i < mapped.GetLength(); ++i)
        if (units[i] == u'\\') units[i] = u'/';
    out = mapped.ToUtf8String();
    // Checked after the separators are changed, so "a\..\b" is caught too.
    return access == kRead || !HasParentComponent(out);
}
