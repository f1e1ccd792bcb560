#pragma once
#include <cstdint>

class PageView;

// Looking at a layout as a picture (VekUCNodeDump gives it as text).
class LayoutDump {
public:
    // Clears the engine's canvas to white, draws the view and writes the
    // canvas as PNG to path. 0, or -1.
    static int32_t RenderPng(PageView* view, const char* path);
};
