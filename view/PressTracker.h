#pragma once
#include <cstdint>

#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCNode.h"

// The press and release rules that labels and click panels share: a pen
// press inside reports 0; a pen release inside after a press, or the select
// key released after its press, reports 1; any pen release ends the press.
class PressTracker {
public:
    template <class Report>
    static void Handle(VekUCNode& node, int32_t& pressed, uint32_t msg, intptr_t p1, Report report) {
        if (msg == MSG_KEY_DOWN && p1 == KEY_SELECT) {
            pressed = 1;
        } else if (msg == MSG_KEY_UP && p1 == KEY_SELECT) {
            if (pressed) report(1);
            pressed = 0;
        } else if (msg == MSG_PEN_DOWN && node.InClient(ZelPoint(PenX(p1), PenY(p1)))) {
            pressed = 1;
            report(0);
        } else if (msg == MSG_PEN_UP) {
            if (pressed && node.InClient(ZelPoint(PenX(p1), PenY(p1)))) report(1);
            pressed = 0;
        }
    }
};
