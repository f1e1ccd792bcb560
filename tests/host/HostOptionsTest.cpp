/*
 * Checks how the command line becomes the host's settings: the defaults, each way of writing a
 * value, and the lines that must be refused. Parse takes the arguments without the program name,
 * plus the home folder, from which the default save folder is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostOptions.h"

TEST(HostOptions, Defaults) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse({}, "/home/u", error)) << error;
    EXPECT_EQ(o.page, "");
    EXPECT_EQ(o.saveDir, "/home/u/.vekhost");
    EXPECT_EQ(o.width, 240);
    EXPECT_EQ(o.height, 320);
    EXPECT_EQ(o.pngPath, "");
    EXPECT_EQ(o.scriptPath, "");
    EXPECT_EQ(o.caFile, "");
    EXPECT_TRUE(o.answers.empty());
    EXPECT_TRUE(o.commands.empty());
    EXPECT_FALSE(o.fixedFont);
    EXPECT_FALSE(o.dumpLayout);
    EXPECT_FALSE(o.help);
}

// Values come both as the next argument and after "=", and the page may stand between options.
// Repeated answers and commands add up in order, and "--answer=" counts as an empty answer.
TEST(HostOptions, EveryOptionIsKept) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse({"--save-dir", "/s", "--size=176x208", "--png", "out.png", "--script", "run.txt", "--answer",
                         "yes", "--answer=", "http://h/a.wml", "--answer", "2", "--do", "key down", "--do=wait",
                         "--font", "fixed", "--dump-layout", "--ca-file", "ca.pem"},
                        "/home/u", error))
        << error;
    EXPECT_EQ(o.commands, (std::vector<std::string>{"key down", "wait"}));
    EXPECT_TRUE(o.fixedFont);
    EXPECT_TRUE(o.dumpLayout);
    EXPECT_EQ(o.page, "http://h/a.wml");
    EXPECT_EQ(o.saveDir, "/s");
    EXPECT_EQ(o.width, 176);
    EXPECT_EQ(o.height, 208);
    EXPECT_EQ(o.pngPath, "out.png");
    EXPECT_EQ(o.scriptPath, "run.txt");
    EXPECT_EQ(o.caFile, "ca.pem");
    EXPECT_EQ(o.answers, (std::vector<std::string>{"yes", "", "2"}));
    HostOptions dash;
    // After "--" an argument is the page even if it starts with a dash.
    ASSERT_TRUE(dash.Parse({"--", "-odd-name.html"}, "/h", error));
    EXPECT_EQ(dash.page, "-odd-name.html");
}

// Sizes need two whole numbers within limits: 0 and 5000 fall outside, and "2a0" must not be read
// as 2. Unlike an answer, a save folder or command may not be empty, and a second page is an
// error.
TEST(HostOptions, Refusals) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "0x320"},  {"--size", "240"},   {"--size", "240x"},     {"--size", "x320"},
        {"--size", "5000x1"}, {"--size", "2a0x1"}, {"--size", "99999x1"},  {"--save-dir"},
        {"--save-dir="},      {"--frobnicate"},    {"a.html", "b.html"},   {"--png"},
        {"--font", "serif"},  {"--do"},            {"--do="},
    };
    for (const auto& args : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(o.Parse(args, "/h", error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}
