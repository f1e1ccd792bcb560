#pragma once
#include <cstdint>

// Event codes exchanged by the elements, the page view, the browser control
// and the host. 0xC00000nn: page, load and host events; 0xC10000nn: user
// actions on the page. The argument is the address of a record that lives
// only for the call (or a number where noted).

// Host to the control's input operation.
inline constexpr uint32_t EVT_IMAGE_CACHE_ON = 0xC0000001;       // bit 0 set: images prefer cached copies
inline constexpr uint32_t EVT_IMAGE_CACHE_OFF = 0xC0000002;      // bit 0 set: images revalidate again
inline constexpr uint32_t EVT_QUERY_FOCUS_ELEMENT = 0xC0000007;  // result: the focused element

// Control to host.
inline constexpr uint32_t EVT_NAVIGATE_START = 0xC0000003;  // PageRequest*
inline constexpr uint32_t EVT_PAGE_PARAMS = 0xC0000008;     // number of page variables
inline constexpr uint32_t EVT_LOAD_DONE = 0xC000000B;
inline constexpr uint32_t EVT_LOAD_FAILED = 0xC000000C;
inline constexpr uint32_t EVT_NETWORK_ERROR = 0xC0000013;   // ZelString*: the host may write a URL
inline constexpr uint32_t EVT_PAGE_ERROR = 0xC0000014;      // ZelString*: the host may write a URL
inline constexpr uint32_t EVT_NET_EVENT = 0xC0000015;       // TransportEvent*
inline constexpr uint32_t EVT_PAGE_TEXT = 0xC0000016;       // ZelString*: the decoded page

// Page to control and host.
inline constexpr uint32_t EVT_META = 0xC0000009;            // ZelStrings* [name, content], or null
inline constexpr uint32_t EVT_DOWNLOAD_DONE = 0xC000000A;
inline constexpr uint32_t EVT_STOP = 0xC000000D;            // also control to document: stop loading
inline constexpr uint32_t EVT_REDIRECT = 0xC000000E;        // ZelString* URL
// ZelStrings*: [name] (the host adds the value as item 1 or replaces item 0),
// or [content, key] from a dyna tag (the host may replace item 0).
inline constexpr uint32_t EVT_GET_VARIABLE = 0xC000000F;
inline constexpr uint32_t EVT_GET_IMAGE = 0xC0000011;       // ImageRequest*
inline constexpr uint32_t EVT_GET_BLOCK = 0xC0000012;
inline constexpr uint32_t EVT_NAVIGATE_REQUEST = 0xC1000001;  // PageRequest*, or null
inline constexpr uint32_t EVT_COMMAND = 0xC1000003;           // ZelString* command text
inline constexpr uint32_t EVT_NAVIGATE_URL = 0xC1000004;      // ZelString* URL, or null
inline constexpr uint32_t EVT_FOCUS_IN = 0xC1000006;          // ZelString* element name
inline constexpr uint32_t EVT_FOCUS_OUT = 0xC1000007;         // ZelString* element name
inline constexpr uint32_t EVT_CHANGE = 0xC1000008;            // ZelString* onchange text

// The constant's name of a code, for logs; null for a code not listed here.
inline const char* EventCodeName(uint32_t code) {
    struct Row {
        uint32_t code;
        const char* name;
    };
    static constexpr Row kRows[] = {
        {EVT_IMAGE_CACHE_ON, "EVT_IMAGE_CACHE_ON"},
        {EVT_IMAGE_CACHE_OFF, "EVT_IMAGE_CACHE_OFF"},
        {EVT_NAVIGATE_START, "EVT_NAVIGATE_START"},
        {EVT_QUERY_FOCUS_ELEMENT, "EVT_QUERY_FOCUS_ELEMENT"},
        {EVT_PAGE_PARAMS, "EVT_PAGE_PARAMS"},
        {EVT_META, "EVT_META"},
        {EVT_DOWNLOAD_DONE, "EVT_DOWNLOAD_DONE"},
        {EVT_LOAD_DONE, "EVT_LOAD_DONE"},
        {EVT_LOAD_FAILED, "EVT_LOAD_FAILED"},
        {EVT_STOP, "EVT_STOP"},
        {EVT_REDIRECT, "EVT_REDIRECT"},
        {EVT_GET_VARIABLE, "EVT_GET_VARIABLE"},
        {EVT_GET_IMAGE, "EVT_GET_IMAGE"},
        {EVT_GET_BLOCK, "EVT_GET_BLOCK"},
        {EVT_NETWORK_ERROR, "EVT_NETWORK_ERROR"},
        {EVT_PAGE_ERROR, "EVT_PAGE_ERROR"},
        {EVT_NET_EVENT, "EVT_NET_EVENT"},
        {EVT_PAGE_TEXT, "EVT_PAGE_TEXT"},
        {EVT_NAVIGATE_REQUEST, "EVT_NAVIGATE_REQUEST"},
        {EVT_COMMAND, "EVT_COMMAND"},
        {EVT_NAVIGATE_URL, "EVT_NAVIGATE_URL"},
        {EVT_FOCUS_IN, "EVT_FOCUS_IN"},
        {EVT_FOCUS_OUT, "EVT_FOCUS_OUT"},
        {EVT_CHANGE, "EVT_CHANGE"},
    };
    for (const Row& row : kRows)
        if (row.code == code) return row.name;
    return nullptr;
}
