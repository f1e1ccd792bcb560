#pragma once
#include <cstdint>

#include "core/TypedList.h"

using IntArray = TypedList<int32_t>;
