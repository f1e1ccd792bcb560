#include "vekstdui/VekUCNodeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "vekstdui/VekUCNode.h"

namespace {

std::string ClassName(const VekUCNode* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : mangled;
    std::free(name);
    return result;
}

std::string Utf8(const ZelString& s) {
    std::vector<char> buf(size_t(s.GetUtf8Length()) + 1);
    return std::string(buf.data(), size_t(s.ToUtf8(buf.data(), int32_t(buf.size()), false)));
}

void DumpNode(std::ostringstream& out, VekUCNode* node, int depth) {
    ZelPoint p;
    node->ClientToScreen(&p);
    ZelPoint s = node->GetSize();
    out << std::string(size_t(depth) * 2, ' ') << ClassName(node) << " @" << p.x << ',' << p.y << ' ' << s.x << 'x'
        << s.y;
    if (!node->IsVisible()) out << " hidden";
    ZelString text = node->GetDumpText();
    if (!text.IsEmpty()) out << ' ' << Utf8(text);
    out << '\n';
    for (VekUCNode* child = node->GetFirstChild(); child; child = child->GetNext()) DumpNode(out, child, depth + 1);
}

}  // namespace

std::string VekUCNodeDump::Tree(VekUCNode* root) {
    std::ostringstream out;
    if (root) DumpNode(out, root, 0);
    return out.str();
}
