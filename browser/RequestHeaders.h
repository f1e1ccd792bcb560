#pragma once
#include <cstdint>

class CookieStore;
class ZelString;
struct PageRequest;

// The header lines the control adds to every request it sends.
class RequestHeaders {
public:
    // Appends to text, each line after a CR LF: the User-Agent with the
    // host's version, "Cache-control: no-cache", then the request's own
    // lines with the cookie line of the store (which may be null). The
    // cookie line is made afresh for every send, so the request keeps none.
    static void Append(ZelString& text, uint32_t hostVersion, PageRequest& request, CookieStore* cookies);
};
