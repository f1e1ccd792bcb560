#include <gtest/gtest.h>

#include <string>

#include "DocumentFixtures.h"
#include "document/TickList.h"

TEST(TickList, TicksListedElementsInOrderAndFollowsChangesMadeDuringATick) {
    TickList list;
    std::string order;
    ProbeElement* e[4];
    for (int i = 0; i < 4; ++i) {
        e[i] = ProbeElement::CreateProbe();
        e[i]->onTick = [&order, i] { order += char('a' + i); };
    }
    for (int i : {0, 1, 2}) list.Add(e[i]);
    list.Add(e[0]);  // once only
    // a takes b off and puts d on: b is passed over, d waits for the next tick.
    e[0]->onTick = [&] {
        order += 'a';
        list.Remove(e[1]);
        list.Add(e[3]);
    };
    // c leaves the list and is released by its owner during its own tick:
    // the list holds it until the tick returns.
    e[2]->onTick = [&] {
        order += 'c';
        list.Remove(e[2]);
        e[2]->Release();
        e[2] = nullptr;
    };
    list.Tick();
    EXPECT_EQ(order, "ac");
    order.clear();
    e[0]->onTick = nullptr;
    list.Tick();
    EXPECT_EQ(order, "d");  // a's probe ticks without logging now
    for (ProbeElement* probe : e)
        if (probe) {
            list.Remove(probe);
            probe->Release();
        }
}
