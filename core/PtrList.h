#pragma once
#include "core/TypedList.h"

// A list of plain pointers: removing an entry never releases what it points to.
using PtrList = TypedList<void*>;
