#pragma once
#include <cstdint>

struct PackedDateTime;

// What a fetch session asks of the stream that owns it while the first
// reply and the data arrive.
class FetchOwner {
public:
    // The resource's date and its whole length.
    virtual void SetResourceInfo(const PackedDateTime& date, int32_t total) = 0;
    // Once, after the receive buffer was grown to the total: fills in the
    // bytes the client holds (resumed) or starts the partial file afresh;
    // false when the bytes held cannot be read.
    virtual bool PreparePartialFile(const PackedDateTime& date, bool resumed) = 0;
    // After each part was appended; complete with the last one.
    virtual void OnProgress(bool complete) = 0;
    // The server says the client's copy is current.
    virtual void ServeCachedFile() = 0;

protected:
    ~FetchOwner() = default;
};
