/*
 * Feeds a scripted user interface a queue of answers, sends it a fixed series of requests, and
 * compares each result and the whole log. Requests take answers from the front of the queue, so
 * the order of the cases matters: one more or one fewer taken would shift the results after it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/host/HostUi.h"
#include "host/ScriptedHostUi.h"
#include "support/TestSupport.h"
#include "zelcore/ZelStrings.h"

TEST(ScriptedHostUi, AnswersInOrderAndLogsEveryRequest) {
    std::ostringstream log;
    ScriptedHostUi ui(log);
    for (const char* a : {"yes", "no", "/tmp/p.jpg", "2", "cancel", "", "1"}) ui.AddAnswer(a);

    ZelString question(u"Send \"it\"?\nNow");
    // The first string is the title and the rest are the options, so the answer "2" picks "c",
    // counting from 0.
    ZelStrings picker;
    picker.Add(u"Pick");
    picker.Add(u"a");
    picker.Add(u"b");
    picker.Add(u"c");
    // The first string is the suggested name and the rest are filters.
    ZelStrings file;
    file.Add(u"old.txt");
    file.Add(u"*.jpg");
    // Receives the chosen path: the open-file requests pass its address in arg4.
    ZelString chosen(u"old.txt");
    ZelString wait(u"Sending");

    struct Case {
        uint32_t code;
        void* data;
        intptr_t arg4;
        int32_t result;
    } cases[] = {
        {MSG_REQ_MESSAGE_BOX, &question, 0, 0},  // only shown: takes no answer
        {MSG_REQ_MESSAGE_BOX, &question, 2, 1},  // "yes"
        {MSG_REQ_MESSAGE_BOX, &question, 2, 0},  // "no"
        {MSG_REQ_OPEN_FILE, &file, reinterpret_cast<intptr_t>(&chosen), 1},
        {MSG_REQ_WAIT_NOTE, &wait, 2, 0},
        {MSG_REQ_LIST_PICKER, &picker, 1, 2},
        {MSG_REQ_LIST_PICKER, &picker, 1, -1},  // "cancel"
        {MSG_REQ_OPEN_FILE, &file, reinterpret_cast<intptr_t>(&chosen), 0},  // ""
        {MSG_REQ_MESSAGE_BOX, &question, 2, 1},  // "1"
        {MSG_REQ_MESSAGE_BOX, &question, 2, 0},  // none left: no
        {MSG_REQ_LIST_PICKER, &picker, 0, -1},   // none left: cancelled
        {0x80000001u, nullptr, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ui.Request(0, c.code, c.data, c.arg4), c.result) << std::hex << c.code;
    // The path comes back with backslashes. The later open-file request, answered with an empty
    // string, returned 0 and left this value as it was.
    EXPECT_EQ(chosen, ZelString(u"\\tmp\\p.jpg"));
    EXPECT_EQ(log.str(),
              "ui message-box \"Send \\\"it\\\"?\\nNow\" arg4=0 -> 0\n"
              "ui message-box \"Send \\\"it\\\"?\\nNow\" arg4=2 -> 1\n"
              "ui message-box \"Send \\\"it\\\"?\\nNow\" arg4=2 -> 0\n"
              "ui open-file \"old.txt\" filters \"*.jpg\" -> 1 \"\\tmp\\p.jpg\"\n"
              "ui wait-note \"Sending\" arg4=2\n"
              "ui list-picker \"Pick\" options \"a\" \"b\" \"c\" current=1 -> 2\n"
              "ui list-picker \"Pick\" options \"a\" \"b\" \"c\" current=1 -> -1\n"
              "ui open-file \"old.txt\" filters \"*.jpg\" -> 0\n"
              "ui message-box \"Send \\\"it\\\"?\\nNow\" arg4=2 -> 1\n"
              "ui message-box \"Send \\\"it\\\"?\\nNow\" arg4=2 (no answer left) -> 0\n"
              "ui list-picker \"Pick\" options \"a\" \"b\" \"c\" current=0 (no answer left) -> -1\n"
              "ui request 0x80000001 arg4=5 -> 0\n");
}
