/*
 * Turns a laid-out page into an indented text tree or a PNG. The tree is a depth-first walk that
 * writes a node before its children, and a null root gives an empty string. The picture is drawn
 * on the view's own canvas, so what that held is overwritten.
 */
#include "support/LayoutDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "support/TestSupport.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCButton.h"
#include "vekstdui/VekUCEditBox.h"
#include "view/FlowRow.h"
#include "view/PageView.h"
#include "view/TextLabel.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelPngWriter.h"

namespace {
std::string ClassName(const VekUCNode* node) {
    // Dereferencing the node makes typeid report its dynamic class rather than VekUCNode.
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : mangled;
    // __cxa_demangle allocates its result with malloc, so it goes back with free, which also
    // accepts the null of a failed call.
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
    if (auto* row = dynamic_cast<FlowRow*>(node)) out << " kind " << row->GetRowKind();
    if (auto* label = dynamic_cast<TextLabel*>(node)) out << ' ' << label->GetText();
    if (auto* box = dynamic_cast<VekUCEditBox*>(node)) out << ' ' << box->GetText();
    if (auto* button = dynamic_cast<VekUCButton*>(node)) out << ' ' << button->GetCaption();
    out << '\n';
    for (VekUCNode* child = node->GetFirstChild(); child; child = child->GetNext()) DumpNode(out, child, depth + 1);
}
}  // namespace

std::string LayoutDump::Tree(VekUCNode* root) {
    std::ostringstream out;
    if (root) DumpNode(out, root, 0);
    return out.str();
}

int32_t LayoutDump::RenderPng(PageView* view, const char* path) {
    ZelCanvas* canvas = view->GetCanvas();
    // Without a canvas nothing is drawn and no PNG is written.
    if (!canvas) return -1;
    canvas->FillRect(0, 0, canvas->GetWidth() - 1, canvas->GetHeight() - 1, canvas->GetRealColor(0xFFFFFF));
    view->Draw();
    return ZelPngWriter::Write(canvas, path);
}
