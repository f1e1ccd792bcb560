#pragma once
#include <cstdint>
#include <string>

class PageView;
class VekUCNode;

// Looking at a layout: the node tree as text, and the view as a picture.
class LayoutDump {
public:
    // One line per node, indented by depth: class, screen position, size,
    // and the row kind of rows or the text of labels, edit boxes and
    // buttons. Invisible nodes are marked.
    static std::string Tree(VekUCNode* root);
    // Clears the engine's canvas to white, draws the view and writes the
    // canvas as PNG to path. 0, or -1.
    static int32_t RenderPng(PageView* view, const char* path);
};
