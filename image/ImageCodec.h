#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"

class DecodeListener;
class ZelRawImage;
class ZelStream;
class ZelString;

// Turns JPEG, GIF and BMP data into raw images and writes raw images as
// JPEG files. Every operation runs to its end and reports through its
// listener before it returns: a decode tells DECODE_PARAMS and then
// DECODE_DONE (DECODE_PARAMS alone when only the size is asked for), or
// DECODE_FAILED.
class ImageCodec : public ZelObject {
public:
    // Tells DECODE_JPEG_WRITTEN; 0 when the file was written, else -1.
    virtual int32_t SaveJpeg(DecodeListener* listener, ZelRawImage* picture, const ZelString& path) = 0;
    virtual void DecodeMemory(DecodeListener* listener, const uint8_t* data, int32_t count, int32_t infoOnly) = 0;
    // Decodes what the stream holds from its position to its end.
    virtual void DecodeStream(DecodeListener* listener, ZelStream* stream, int32_t infoOnly) = 0;
    virtual void DecodeFile(DecodeListener* listener, const ZelString& path, int32_t infoOnly) = 0;
    // Forgets a pending decode of listener (none outlasts its call).
    virtual void CancelDecode(DecodeListener* listener) = 0;
};
