/*
 * Checks that quoted log text stays on one line, with quotes and control characters escaped and
 * printable UTF-8 left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "zelcore/ZelLogText.h"

TEST(ZelLogText, QuoteKeepsOneLineAndNoControlSequences) {
    struct Case {
        std::string text, quoted;
    } cases[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\nb\rc", "\"a\\nb\\rc\""},
        {"\x1b[2J\x07\t", "\"\\x1b[2J\\x07\\x09\""},
        {std::string("\0x\x7f", 3), "\"\\x00x\\x7f\""},
        {"\xc2\x9b" "31m", "\"\\xc2\\x9b31m\""},         // C1 CSI
        {"\xc2\xa0\xc3\xa9\xe2\x82\xac", "\"\xc2\xa0\xc3\xa9\xe2\x82\xac\""},  // printable stays
        {"\xc2", "\"\xc2\""},                             // a cut sequence is passed on
    };
    // The byte after \xc2 decides: \x9b makes a control character, so both bytes are escaped,
    // while \xa0 makes a printable one.
    for (const Case& c : cases) EXPECT_EQ(ZelLogText::Quote(c.text), c.quoted) << c.quoted;
}
