#pragma once
#include <cstdint>

// Keys of the skin's frames, which the page's nodes look up in the UI engine
// and the host's skin package provides.
inline constexpr int32_t FRAME_BUTTON = 8001;        // push buttons of forms
inline constexpr int32_t FRAME_VSCROLL = 8002;       // the page view's vertical scroll bar
inline constexpr int32_t FRAME_HSCROLL = 8003;       // the page view's horizontal scroll bar
inline constexpr int32_t FRAME_RULE = 8004;          // horizontal rules
inline constexpr int32_t FRAME_FIELD = 8005;         // single-line text fields
inline constexpr int32_t FRAME_RADIO = 8006;         // radio buttons
inline constexpr int32_t FRAME_CHECK_BOX = 8007;     // check boxes
inline constexpr int32_t FRAME_SELECT = 8008;        // list-choice buttons
inline constexpr int32_t FRAME_TEXT_AREA = 8009;     // multi-line text areas
inline constexpr int32_t FRAME_TOOLTIP = 8010;       // the page view's tooltip box
inline constexpr int32_t FRAME_PRE_TEXT = 8011;      // the font of "pre" text and every text run
inline constexpr int32_t FRAME_H1_TEXT = 8012;       // the font of "h1" text
inline constexpr int32_t FRAME_H2_TEXT = 8013;       // the font of "h2" text
inline constexpr int32_t FRAME_PROGRESS = 8014;      // download progress bars
inline constexpr int32_t FRAME_FOCUS_OVER = 8015;    // drawn over the focused entry
inline constexpr int32_t FRAME_FOCUS_UNDER = 8016;   // drawn under the focused entry
