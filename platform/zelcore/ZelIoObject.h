#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

class ZelStream;

// A counted object with a name that can write itself to and read itself
// from a stream; the file forms open the stream for it.
class ZelIoObject : public ZelObject {
public:
    // slot 3: writes the object to a file created (or truncated) at path.
    // 0, or -1 when the file cannot be created or written.
    virtual int32_t SaveToFile(const ZelString& path);
    // slot 4: reads the object from the file at path. 0, or -1 when the
    // file cannot be opened or read.
    virtual int32_t LoadFmFile(const ZelString& path);
    // slots 5 and 6: 0 on success.
    virtual int32_t SaveToStream(ZelStream* stream) = 0;
    virtual int32_t LoadFmStream(ZelStream* stream) = 0;

    const ZelString& GetName() const { return m_name; }
    void SetName(const ZelString& name) { m_name = name; }

protected:
    ZelString m_name;
};
