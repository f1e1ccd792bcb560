#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

class VekKIV3x3Item;
class VekKIVFrame;
class ZelFont;
class ZelImage;

// The library's resource package, implemented by the program. The engine
// asks its packages for frames by key. No look-up adds a reference.
class VekKIVPackage : public ZelObject {
public:
    // Free and Releasei are the package's own (slots 1 and 2).
    ~VekKIVPackage() override = default;                        // 3
    virtual int32_t GetImageIndex(uint32_t id) = 0;             // 4
    virtual int32_t GetFontIndex(uint32_t id) = 0;              // 5
    virtual int32_t Find3x3Index(uint32_t id) = 0;              // 6
    virtual int32_t GetExtraIndex(uint32_t id) = 0;             // 7
    virtual int32_t FindFrameIndex(uint32_t id) = 0;            // 8
    virtual ZelImage* GetImage(uint32_t id) = 0;                // 9
    virtual ZelFont* GetFont(uint32_t id) = 0;                  // 10
    virtual VekKIV3x3Item* Find3x3(uint32_t id) = 0;            // 11
    virtual void* GetExtra(uint32_t id) = 0;                    // 12
    virtual VekKIVFrame* GetFrame(uint32_t id) = 0;             // 13
    virtual VekKIVFrame* FindFrameByKey(int32_t key) = 0;       // 14
    virtual ZelImage* GetImageAt(int32_t position) = 0;         // 15
    virtual ZelFont* GetFontAt(int32_t position) = 0;           // 16
    virtual VekKIV3x3Item* Get3x3At(int32_t position) = 0;      // 17
    virtual void* GetExtraAt(int32_t position) = 0;             // 18
    virtual VekKIVFrame* GetFrameAt(int32_t position) = 0;      // 19
    virtual ZelString GetName(int32_t, int32_t) = 0;            // 20
    virtual ZelString GetDescription(int32_t, int32_t) = 0;     // 21
};
