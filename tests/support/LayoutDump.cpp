#include "support/LayoutDump.h"

#include "vekstdui/VekKIVEngine.h"
#include "view/PageView.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelPngWriter.h"

int32_t LayoutDump::RenderPng(PageView* view, const char* path) {
    ZelCanvas* canvas = view->GetCanvas();
    if (!canvas) return -1;
    canvas->FillRect(0, 0, canvas->GetWidth() - 1, canvas->GetHeight() - 1, canvas->GetRealColor(0xFFFFFF));
    view->Draw();
    return ZelPngWriter::Write(canvas, path);
}
