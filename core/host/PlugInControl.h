#pragma once
#include <cstdint>

#include "zelcore/ZelControl.h"
#include "zelcore/ZelString.h"

class ByteBuffer;
class NetManager;
class VekKIVEngine;
class ZelEngine;
class ZelFManager;
class ZelFont;
class ZelStrings;

// The control a host embeds, as the host sees it: the core control plus the
// visible, active and enabled flags and the browser's operations. The host
// is built from this header alone and calls everything through the table;
// the browser control implements it. Operations are declared in their slot
// order (the slot numbers in the comments).
class PlugInControl : public ZelControl {
public:
    // Navigation flags.
    static constexpr int32_t kFromHistory = 1;   // reopened: not pushed, the focus not saved
    static constexpr int32_t kPreferCache = 2;
    static constexpr int32_t kHostErrorPage = 4; // not pushed; when it fails, the built-in page
    // Load states.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kLoading = 1;
    static constexpr int32_t kLoaded = 2;
    static constexpr int32_t kFailed = 3;

    // Slot 0 is ZelControl::Free, slots 3 to 9 the core control's.
    void Releasei() override = 0;  // 1
    ~PlugInControl() override = default;  // 2

    virtual void SetEnabled(int32_t f) { m_enabled = f; }  // 10
    virtual void SetActive(int32_t f) { m_active = f; }    // 11
    virtual void SetVisible(int32_t f) { m_visible = f; }  // 12
    virtual int32_t IsEnabled() { return m_enabled; }      // 13
    virtual int32_t IsActive() { return m_active; }        // 14
    virtual int32_t IsVisible() { return m_visible; }      // 15
    virtual void Paint() = 0;                              // 16
    // Once per host tick; the argument is not used.
    virtual int32_t Update(int32_t unused) = 0;            // 17
    // Input messages and the host's control codes.
    virtual intptr_t HandleMsg(uint32_t, intptr_t) { return 0; }  // 18
    // Init, then the style and the control's own skin: fonts 0 to 2 (a null
    // one takes the one before it) for the text of "pre", "h1" and "h2".
    virtual int32_t CreateControl(ZelEngine* host, NetManager* manager, intptr_t hostValue, ZelCanvas* canvas,
                                  const ZelPoint& pos, const ZelPoint& size, ZelFont* font0, ZelFont* font1,
                                  ZelFont* font2, int32_t style) = 0;  // 19
    // manager may be null: the control then asks the host for its own.
    virtual int32_t Init(ZelEngine* host, NetManager* manager, intptr_t hostValue, ZelCanvas* canvas,
                         const ZelPoint& pos, const ZelPoint& size) = 0;  // 20
    // Style bits: 1 the vertical scroll bar (at once), 2 key scrolling and
    // 4 (from the next page on).
    virtual void ModifyStyle(int32_t add, int32_t remove) = 0;  // 21
    virtual int32_t GetStyle() = 0;                        // 22
    // index 0 background, 1 text, 2 links: the colours of the next pages.
    virtual void SetPageColor(int32_t index, uint32_t colour) = 0;  // 23
    virtual VekKIVEngine* GetUiEngine() = 0;               // 24
    virtual ZelString GetTitle() = 0;                      // 25
    virtual int32_t GetLoadState() = 0;                    // 26
    // Appends the history's URLs, oldest first; returns their number.
    virtual int32_t GetHistoryUrls(ZelStrings& out) = 0;   // 27
    virtual ZelString GetUrl() = 0;                        // 28
    virtual int32_t SetNamedValue(const ZelString& name, const ZelString& value) = 0;  // 29
    virtual int32_t GetNamedValue(const ZelString& name, ZelString& value) = 0;        // 30
    // The current request's response lines; emptied when the page goes
    // onto the history (read them before EVT_LOAD_DONE).
    virtual const ZelStrings* GetResponseHeaders() = 0;    // 31
    virtual const ByteBuffer* GetRequestBody() = 0;        // 32
    virtual int32_t GetProgress() = 0;                     // 33
    // The page view's client size, content size and scroll position
    // (without a view the control's size, and 0, 0).
    virtual ZelPoint GetViewSize() = 0;                    // 34
    virtual ZelPoint GetContentSize() = 0;                 // 35
    virtual ZelPoint GetScrollPos() = 0;                   // 36
    virtual int32_t Back() = 0;                            // 37
    virtual int32_t Forward() = 0;                         // 38
    virtual int32_t GoHome() = 0;                          // 39
    virtual int32_t Refresh() = 0;                         // 40
    virtual int32_t Stop() = 0;                            // 41
    // headerText: lines separated by CR LF; postData may be null.
    virtual int32_t Navigate(const ZelString& url, int32_t flags, const ZelString& fragment,
                             const ZelString& headerText, const uint8_t* postData, int32_t postLength) = 0;  // 42
    // The skin (controls made with CreateControl only). part: which frame
    // image the image source's picture at index becomes; -1 for a negative
    // index.
    virtual int32_t SetSkinImage(int32_t part, int32_t index) = 0;  // 43
    // The skin's image source; null is ignored.
    virtual int32_t SetImageManager(ZelFManager* images) = 0;        // 44
    // type 0 to 2: SetPageColor; 3 and 4: one more colour of the blinking
    // focus frame, as a pixel value of the canvas.
    virtual int32_t SetFocusColor(int32_t type, uint32_t colour) = 0;  // 45
    // The same with 0x00RRGGBB, on a canvas with a palette only.
    virtual int32_t SetFocusColorRgb(int32_t type, uint32_t rgb) = 0;  // 46

protected:
    PlugInControl() = default;

    int32_t m_visible = 0;
    int32_t m_active = 0;
    int32_t m_enabled = 1;
};
