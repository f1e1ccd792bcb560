#pragma once
#include <cstdint>

class ZelImage;

// The record of EVT_GET_IMAGE: a page asks the host for its image number id.
// The host writes the image (it keeps ownership) before the event returns,
// or leaves it null.
struct ImageRequest {
    uint32_t id = 0;
    ZelImage* image = nullptr;
};
