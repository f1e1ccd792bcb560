/*
 * Holds two complete pages as constant text, with no outside resources, so they can be shown when
 * nothing could be loaded.
 */
#include "browser/ErrorPages.h"

const char16_t ErrorPages::kNetwork[] =
    u"<html><head><title>Error</title></head><body><pre>Can not find this page. There might be a network problem. "
    u"Please try again later.</pre><p align=center><input type=button value=Refresh onclick=WDLRefresh size=70>"
    u"</input></p><br></br><p align=center><input type=button value=Back onclick=WDLBack size=70></input></p>"
    u"</body><params><param name=EnableLKey value=0></param></params></html>";

// The literals are joined with nothing between them, so the blank ending the second one is what
// keeps WDLRefresh and size=70 apart.
const char16_t ErrorPages::kPage[] =
    u"<html><head><title>Error</title></head><body><pre>Can not resolve this page. There might be a error in the "
    u"page. Please try again later.</pre><p align=center><input type=button value=Refresh onclick=WDLRefresh "
    u"size=70></input></p><br></br><p align=center><input type=button value=Back onclick=WDLBack size=70></input>"
    u"</p></body><params><param name=EnableLKey value=0></param></params></html>";
