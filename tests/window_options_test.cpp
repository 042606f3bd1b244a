// The desktop program's command line: what it prints, where, and the status.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/cli/window_options.h"
#include "tests/file_support.h"

namespace {

using tp::window_cli::CommandLine;
using tp::window_cli::Options;
using tp::window_cli::parse_command_line;

// rewind is needed twice over: the stream sits at its end after writing, and a C stream may not
// switch from output to input without a seek between. Every byte is then read to EOF.
std::string contents(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

struct Parsed {
    CommandLine result;
    std::string out, err;
};

// args comes by value, so putting the program name in front as argv[0] leaves the caller's list
// alone. Given out, standard output goes there and r.out stays empty; standard error always goes
// to a temporary file that is read back whole.
Parsed parse(std::vector<const char*> args, std::FILE* out = nullptr)
{
    args.insert(args.begin(), "tintpuzzler");
    std::FILE* own_out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Options options;
    Parsed r;
    r.result = parse_command_line(static_cast<int>(args.size()), args.data(), options, out ? out : own_out, err);
    r.out = contents(own_out);
    r.err = contents(err);
    std::fclose(own_out);
    std::fclose(err);
    return r;
}

TEST(CommandLine, AnswersAndErrors)
{
    const std::string usage = tp::window_cli::usage_text();
    struct Case {
        std::vector<const char*> args;
        bool run;
        int status;
        std::string out;
        std::string err_start;  // the first line of standard error
    };
    // Each case lists the arguments after the program name; an empty err_start means nothing at
    // all on standard error.
    const Case cases[] = {
        {{}, true, 0, "", ""},
        {{"--"}, true, 0, "", ""},
        {{"--help"}, false, 0, usage, ""},
        {{"--version"}, false, 0, "tintpuzzler " TINT_VERSION "\n", ""},
        // The first option that answers wins; what follows is not looked at.
        {{"--version", "--bogus"}, false, 0, "tintpuzzler " TINT_VERSION "\n", ""},
        {{"--bogus"}, false, 2, "", "tintpuzzler: unknown option '--bogus'\n"},
        {{"-h"}, false, 2, "", "tintpuzzler: unknown option '-h'\n"},
        {{"--help=yes"}, false, 2, "", "tintpuzzler: option '--help' takes no value\n"},
        {{"game.txt"}, false, 2, "", "tintpuzzler: unexpected argument 'game.txt'\n"},
        {{"-"}, false, 2, "", "tintpuzzler: unexpected argument '-'\n"},
        {{"--", "--help"}, false, 2, "", "tintpuzzler: unexpected argument '--help'\n"},
        {{"--palette", "distinct"}, true, 0, "", ""},
        {{"--palette=classic"}, true, 0, "", ""},
        {{"--palette", "Distinct"}, false, 2, "",
         "tintpuzzler: no palette named 'Distinct' (there are classic, distinct)\n"},
        {{"--palette"}, false, 2, "", "tintpuzzler: option '--palette' needs a value NAME\n"},
    };
    for (const Case& c : cases) {
        std::string what;
        // The arguments joined with spaces label every failure of this case through SCOPED_TRACE.
        for (const char* a : c.args) what = what + a + " ";
        SCOPED_TRACE(what);
        const Parsed r = parse(c.args);
        EXPECT_EQ(r.result.run, c.run);
        EXPECT_EQ(r.result.status, c.status);
        EXPECT_EQ(r.out, c.out);
        // A usage error is one line of reason, then the usage.
        EXPECT_EQ(r.err, c.err_start.empty() ? "" : c.err_start + usage);
    }
}

TEST(CommandLine, PaletteByName)
{
    struct Case {
        std::vector<const char*> args;
        std::optional<std::size_t> palette;
    };
    // Here argv[0] is given by hand; nullopt means no palette was chosen, 0 is classic, 1 is
    // distinct.
    const Case cases[] = {
        {{"tintpuzzler"}, std::nullopt},
        {{"tintpuzzler", "--palette", "classic"}, 0},
        {{"tintpuzzler", "--palette=distinct"}, 1},
        {{"tintpuzzler", "--palette", "distinct", "--palette", "classic"}, 0},  // the last one, as typed
    };
    for (const Case& c : cases) {
        Options options;
        // Both streams go to one sink that nothing reads; only the options matter here.
        std::FILE* sink = std::tmpfile();
        const CommandLine r = parse_command_line(static_cast<int>(c.args.size()), c.args.data(), options, sink, sink);
        std::fclose(sink);
        EXPECT_TRUE(r.run);
        EXPECT_EQ(options.palette, c.palette) << c.args.back();
    }
}

TEST(CommandLine, UsageNamesEveryOptionWithinEightyColumns)
{
    const std::string usage = tp::window_cli::usage_text();
    // rfind from position 0 tests that usage starts with this text.
    EXPECT_EQ(usage.rfind("usage: tintpuzzler [--help] [--version]", 0), 0u) << usage;
    EXPECT_NE(usage.find("TINTPUZL.DOC"), std::string::npos);
    std::size_t start = 0;
    // Each line without its newline must fit in 79 columns; text after the last newline is not
    // measured.
    for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

TEST(CommandLine, HelpThatCannotBeWrittenFails)
{
    // Writes to /dev/full fail for lack of space, so the help cannot be delivered; where that
    // device does not exist, the test is skipped.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    const Parsed r = parse({"--help"}, full);
    std::fclose(full);
    EXPECT_FALSE(r.result.run);
    EXPECT_EQ(r.result.status, 2);
    EXPECT_EQ(r.err.rfind("tintpuzzler: cannot write to standard output", 0), 0u) << r.err;
}

using filetest::read_source;

TEST(CommandLine, ManualAndManualPageDescribeEveryOption)
{
    const std::string usage = tp::window_cli::usage_text();
    const std::string synopsis = usage.substr(0, usage.find('\n'));
    const std::string manual = read_source("TINTPUZL.DOC");
    const std::string page = read_source("dist/tintpuzzler.6.in");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(page.empty());
    // The manual must show, indented four spaces, "tintpuzzler " and the synopsis from its first
    // [, so "usage: tintpuzzler [--help] ..." is looked for as "    tintpuzzler [--help] ...".
    EXPECT_NE(manual.find("    tintpuzzler " + synopsis.substr(synopsis.find('['))), std::string::npos)
        << "TINTPUZL.DOC should show the synopsis: " << synopsis;
    for (std::size_t at = 0; (at = synopsis.find("[--", at)) != std::string::npos; ++at) {
        // The name runs from after [ to the first space or ], so "[--palette NAME]" gives
        // --palette. Roff writes each hyphen as \-, so the page is searched for \-\-palette, only
        // after .SH OPTIONS; with no such heading the search starts at npos and fails.
        const std::string name = synopsis.substr(at + 1, synopsis.find_first_of(" ]", at) - at - 1);
        std::string roff;
        for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find("    " + name + " "), std::string::npos) << name << " in TINTPUZL.DOC";
        EXPECT_NE(page.find(roff, page.find(".SH OPTIONS")), std::string::npos) << name << " in dist/tintpuzzler.6.in";
    }
}

}  // namespace
