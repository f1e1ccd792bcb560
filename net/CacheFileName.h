#pragma once
#include "zelcore/ZelString.h"

// The name under which the file of url is kept in a cache folder: the
// lower-cased URL with every ".", "\", "/" and ":" made "_", then "." and
// the URL's extension when that is 1 to 8 ASCII letters and digits. The
// name holds no separator and no other dot, so joined to a folder it stays
// inside it, and a URL in any case names the one file its index key does.
ZelString CacheFileName(const ZelString& url);
