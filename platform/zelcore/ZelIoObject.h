#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

class ZelStream;

// A counted object with a name that can be written to and read from a
// stream; the operations answer 0 on success and -1 on failure.
// Placeholder until the file layer lands: the file forms answer -1.
class ZelIoObject : public ZelObject {
public:
    virtual int32_t SaveToFile(const ZelString&) { return -1; }  // slot 3
    virtual int32_t LoadFmFile(const ZelString&) { return -1; }  // slot 4
    virtual int32_t SaveToStream(ZelStream* stream) = 0;          // slot 5
    virtual int32_t LoadFmStream(ZelStream* stream) = 0;          // slot 6

protected:
    ZelString m_name;
};
