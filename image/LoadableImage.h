#pragma once
#include <cstdint>

#include "zelcore/ZelImage.h"

class NetManager;
class ZelStream;
class ZelString;

// An image that fills itself from a URL or a file through a resource manager.
class LoadableImage : public ZelImage {
public:
    virtual void SetDownloader(NetManager* manager) = 0;
    // -1 when it cannot start.
    virtual int32_t Load(const ZelString& url, int32_t bitsPerPixel, int32_t flags) = 0;
    // Decodes data as an image of kind (UrlImage's kinds); -1 for a kind it
    // does not decode.
    virtual int32_t LoadFromData(ZelStream* data, int32_t kind, int32_t bitsPerPixel) = 0;
    virtual int32_t Cancel() = 0;
};
