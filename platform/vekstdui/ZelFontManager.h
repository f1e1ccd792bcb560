#pragma once
#include "zelcore/ZelFManager.h"

class VekKIVEngine;

// The item table of a package's fonts.
class ZelFontManager : public ZelFManager {
public:
    // The engine may be null; the table does not use it.
    static ZelFontManager* Create(VekKIVEngine* engine);

private:
    ZelFontManager() = default;
    ~ZelFontManager() override = default;
};
