#pragma once
#include <cstdint>

#include "zelcore/ZelControl.h"
#include "zelcore/ZelString.h"

class NetManager;
class VekKIVEngine;
class ZelEngine;
class ZelStrings;

// The control a host embeds, as the host sees it: the core control plus the
// visible, active and enabled flags and the browser's operations. The host
// is built from this header alone and calls everything through the table;
// the browser control implements it. Operations are declared in their slot
// order (the slot numbers in the comments); the slots of the skin and of the
// remaining accessors follow with the classes that serve them.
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
    // manager may be null: the control then asks the host for its own.
    virtual int32_t Init(ZelEngine* host, NetManager* manager, intptr_t hostValue, ZelCanvas* canvas,
                         const ZelPoint& pos, const ZelPoint& size) = 0;  // 20
    virtual int32_t GetStyle() = 0;                        // 22
    virtual VekKIVEngine* GetUiEngine() = 0;               // 24
    virtual ZelString GetTitle() = 0;                      // 25
    virtual int32_t GetLoadState() = 0;                    // 26
    // Appends the history's URLs, oldest first; returns their number.
    virtual int32_t GetHistoryUrls(ZelStrings& out) = 0;   // 27
    virtual ZelString GetUrl() = 0;                        // 28
    virtual int32_t SetNamedValue(const ZelString& name, const ZelString& value) = 0;  // 29
    virtual int32_t GetNamedValue(const ZelString& name, ZelString& value) = 0;        // 30
    virtual int32_t GetProgress() = 0;                     // 33
    virtual int32_t Back() = 0;                            // 37
    virtual int32_t Forward() = 0;                         // 38
    virtual int32_t GoHome() = 0;                          // 39
    virtual int32_t Refresh() = 0;                         // 40
    virtual int32_t Stop() = 0;                            // 41
    // headerText: lines separated by CR LF; postData may be null.
    virtual int32_t Navigate(const ZelString& url, int32_t flags, const ZelString& fragment,
                             const ZelString& headerText, const uint8_t* postData, int32_t postLength) = 0;  // 42

protected:
    PlugInControl() = default;

    int32_t m_visible = 0;
    int32_t m_active = 0;
    int32_t m_enabled = 1;
};
