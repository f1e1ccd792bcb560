#pragma once
#include <cstdint>

// Asked by a progress bar once per tick to bring its maximum and position
// up to date.
class ProgressSource {
public:
    virtual int32_t UpdateProgress() = 0;

protected:
    virtual ~ProgressSource() = default;
};
