/*
 * Writes a node tree as text by a depth-first walk that appends to one stream, parents before
 * children, and gives an empty string for a null root.
 */
#include "vekstdui/VekUCNodeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "vekstdui/VekUCNode.h"

namespace {

std::string ClassName(const VekUCNode* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The returned buffer comes from malloc and must be freed here; on failure it is null, and the
    // mangled name is used instead.
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : mangled;
    std::free(name);
    return result;
}

void DumpNode(std::ostringstream& out, VekUCNode* node, int depth) {
    ZelPoint p;
    node->ClientToScreen(&p);
    ZelPoint s = node->GetSize();
    out << std::string(size_t(depth) * 2, ' ') << ClassName(node) << " @" << p.x << ',' << p.y << ' ' << s.x << 'x'
        << s.y;
    if (!node->IsVisible()) out << " hidden";
    ZelString text = node->GetDumpText();
    if (!text.IsEmpty()) out << ' ' << text.ToUtf8String();
    out << '\n';
    // Children of a hidden node are listed too.
    for (VekUCNode* child = node->GetFirstChild(); child; child = child->GetNext()) DumpNode(out, child, depth + 1);
}

}  // namespace

std::string VekUCNodeDump::Tree(VekUCNode* root) {
    std::ostringstream out;
    if (root) DumpNode(out, root, 0);
    return out.str();
}
