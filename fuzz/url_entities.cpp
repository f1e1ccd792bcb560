// Resolves URLs against bases and decodes and encodes text: the input is a
// base, a line feed, then a URL that is also decoded and encoded.
#include <cstddef>
#include <cstdint>

#include "document/PageContext.h"
#include "document/Element.h"
#include "vekstdui/VekKIVEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZelString input;
    input.FromUtf8(reinterpret_cast<const char*>(data), int32_t(size));
    int32_t split = input.Find(u"\n");
    PageContext page;
    page.baseUrl = split < 0 ? ZelString() : input.Left(split);
    ZelString url = split < 0 ? input : input.Mid(split + 1, ZelString::kRest);

    Element* e = Element::Create();
    e->Init(&page, nullptr);
    ZelString resolved(url);
    e->ResolveUrl(resolved);
    ZelString decoded(url);
    e->DecodeEntities(decoded);
    e->UrlEncode(decoded);
    e->ParseColor(url);
    e->Release();
    return 0;
}
