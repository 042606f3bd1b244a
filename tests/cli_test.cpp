// The command-line parser both programs share: how a table becomes the
// usage line and the help text.
#include <gtest/gtest.h>

#include <string>

#include "platform/cli/options.h"

namespace {

using tp::cli::Kind;

TEST(CliHelp, ColumnsFollowTheWidestListedOption)
{
    const tp::cli::Option options[] = {
        {"--out", Kind::value, "DIR", "where it goes"},
        {"--speed", Kind::value, "N", "how fast: 1 slow,\n2 fast"},
        // Hidden from the help, so its length sets no column.
        {"--a-long-hidden-one", Kind::value, "VALUE", nullptr, false},
        {"--help", Kind::help, nullptr, "show this text", false},
    };
    const tp::cli::Command command = {"prog", options, "FILE", "Does a thing.\n", "Ends.\n"};
    EXPECT_EQ(tp::cli::usage_line(command), "usage: prog [--out DIR] [--speed N] FILE\n");
    EXPECT_EQ(tp::cli::help_text(command),
              "usage: prog [--out DIR] [--speed N] FILE\n"
              "\n"
              "Does a thing.\n"
              "\n"
              "  --out DIR   where it goes\n"
              "  --speed N   how fast: 1 slow,\n"
              "              2 fast\n"
              "  --help      show this text\n"
              "\n"
              "Ends.\n");
}

}  // namespace
