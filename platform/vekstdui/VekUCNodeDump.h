#pragma once
#include <string>

class VekUCNode;

// A node tree as text, for looking at a layout (the host's --dump-layout and
// the layout tests): one line per node, indented by depth, with its class,
// screen position, size, "hidden" when invisible, and its dump text.
class VekUCNodeDump {
public:
    static std::string Tree(VekUCNode* root);
};
