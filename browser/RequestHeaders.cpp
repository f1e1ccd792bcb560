/*
 * Writes the header lines of one send, with the request's own list holding the store's cookie line
 * meanwhile. The text ends without a closing CR LF.
 */
#include "browser/RequestHeaders.h"

#include "browser/CookieStore.h"
#include "browser/HeaderLines.h"
#include "core/host/PageRequest.h"
#include "zelcore/ZelString.h"

void RequestHeaders::Append(ZelString& text, uint32_t hostVersion, PageRequest& request, CookieStore* cookies) {
    text += u"\r\nUser-Agent: Vek/";
    text += ZelString(int32_t(hostVersion), 1);
    text += u"\r\nCache-control: no-cache";
    if (cookies) cookies->AddCookieHeader(request.url, request.requestHeaders);
    for (int32_t i = 0; i < request.requestHeaders.GetCount(); ++i) {
        text += u"\r\n";
        text += *request.requestHeaders.GetAt(i);
    }
    // Without a store nothing is searched or removed, so a cookie line already in the request
    // stays.
    int32_t cookie = cookies ? HeaderLines::FindLast(request.requestHeaders, u"Cookie: ") : -1;
    if (cookie >= 0) request.requestHeaders.RemoveAt(cookie, 1);
}
