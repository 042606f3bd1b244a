// Key scripts: what the reader makes of every kind of token, of malformed
// scripts and of a recorded clock, and what the writer writes reading back
// as written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/run.h"
#include "platform/replay/replay.h"
#include "platform/script/format.h"
#include "platform/script/reader.h"

namespace {

using tp::replay::Result;
using tp::script::Script;

// ---------------------------------------------------------------------------
// Reading

struct GoodScript {
    std::string text;
    std::vector<int> codes;
    std::vector<long> waits;            // per key; missing entries are 0
    std::vector<std::string> shots;     // "k:name" for a shot on key k
    std::vector<std::string> trailing;  // shots after the last key
};

TEST(ScriptParser, ReadsKeysWaitsAndShots)
{
    const GoodScript cases[] = {
        {"kbgy", {107, 98, 103, 121}, {}, {}, {}},
        {"<ENTER> <ESC> <SPACE> <TAB> <BKSP>", {13, 27, 32, 9, 8}, {}, {}, {}},
        {"<LEFT> <RIGHT> <UP> <DOWN>", {0, 75, 0, 77, 0, 72, 0, 80}, {}, {}, {}},
        {"<HOME> <END> <PGUP> <PGDN> <INS> <DEL>", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}, {}, {}, {}},
        {"<F1> <F5> <F10>", {0, 59, 0, 63, 0, 68}, {}, {}, {}},
        {"<#60> <#0> <#83> <#255> <#007>", {60, 0, 83, 255, 7}, {}, {}, {}},
        // '<', '@' and '#' inside a word are plain characters.
        {"a<b@c#d", {97, 60, 98, 64, 99, 35, 100}, {}, {}, {}},
        // A comment runs to the end of its line, whatever it holds; CR LF and tabs separate.
        {"a # <FOO> @bad \xff\r\n\tb #x\rc", {97, 98, 99}, {}, {}, {}},
        {"", {}, {}, {}, {}},
        {"# only a comment", {}, {}, {}, {}},
        // Directives before a two-code key apply to its first code only.
        {"@wait 500 @shot x <LEFT> y", {0, 75, 121}, {500, 0, 0}, {"0:x"}, {}},
        {"a @shot one @wait 20 @shot two b", {97, 98}, {0, 20}, {"1:one", "1:two"}, {}},
        {"@wait\n250 a @wait 0 b", {97, 98}, {250, 0}, {}, {}},
        {"@wait 100 @wait 50 a", {97}, {150}, {}, {}},
        {"a @shot end-1_x.y @wait 10", {97}, {}, {}, {"end-1_x.y"}},
        {"@wait 2147483647 a", {97}, {2147483647}, {}, {}},
        // Comments and waits between the shots of one key.
        {"a @shot x # @shot no\n@wait 5 @shot y b", {97, 98}, {0, 5}, {"1:x", "1:y"}, {}},
        // Leading zeros of a number take no room, however many there are.
        {"<#" + std::string(5000, '0') + "65> @wait " + std::string(5000, '0') + "7 b", {65, 98}, {0, 7}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        Script s;
        std::string error;
        ASSERT_TRUE(tp::script::parse_script(c.text, s, error)) << error;
        std::vector<int> codes;
        std::vector<std::string> shots;
        for (std::size_t k = 0; k < s.keys.size(); ++k) {
            codes.push_back(s.keys[k].code);
            EXPECT_EQ(s.keys[k].wait_ms, k < c.waits.size() ? c.waits[k] : 0) << "key " << k;
            for (const auto& name : s.keys[k].shots) shots.push_back(std::to_string(k) + ":" + name);
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(s.trailing_shots, c.trailing);
    }
}

struct BadScript {
    std::string text;
    std::string message;  // the whole message
};

TEST(ScriptParser, RejectsMalformedScriptsNamingLineAndToken)
{
    const BadScript cases[] = {
        {"a\nb\n  <FOO> c", "script line 3: bad token '<FOO>': unknown key name"},
        {"<enter>", "script line 1: bad token '<enter>': unknown key name"},
        {"<ENTER>x", "script line 1: bad token '<ENTER>x': unknown key name"},
        {"<#300>", "script line 1: bad token '<#300>': a raw key code is 0 to 255"},
        {"<#-1>", "script line 1: bad token '<#-1>': a raw key code is 0 to 255"},
        {"<#>", "script line 1: bad token '<#>': unknown key name"},
        {"a\r\r\n\r@unknown", "script line 4: bad token '@unknown': unknown directive"},
        {"@wait", "script line 1: bad token '@wait': missing number of milliseconds"},
        {"@wait\n\nfive", "script line 3: bad token 'five': @wait needs a number of milliseconds from 0 to 2147483647"},
        {"@wait -5", "script line 1: bad token '-5': @wait needs a number of milliseconds from 0 to 2147483647"},
        {"@wait 99999999999999999999999",
         "script line 1: bad token '99999999999999999999999': @wait needs a number of milliseconds from 0 to "
         "2147483647"},
        {"x @shot", "script line 1: bad token '@shot': missing shot name"},
        {"@shot ../up", "script line 1: bad token '../up': a shot name is 1 to 200 letters, digits, '-', '_' and '.'"},
        {"@shot ..", "script line 1: bad token '..': a shot name is 1 to 200 letters, digits, '-', '_' and '.'"},
        {"@shot a/b", "script line 1: bad token 'a/b': a shot name is 1 to 200 letters, digits, '-', '_' and '.'"},
        {"@shot " + std::string(201, 'n'), "script line 1: bad token '" + std::string(40, 'n') +
                                               "...': a shot name is 1 to 200 letters, digits, '-', '_' and '.'"},
        {"caf\xc3\xa9", "script line 1: bad token 'caf\\xc3\\xa9': not ASCII"},
        {std::string("a\x01z", 3), "script line 1: bad token 'a\\x01z': control character"},
        {std::string("ok\n\0", 4), "script line 2: bad token '\\x00': control character"},
        {"a\vb", "script line 1: bad token 'a\\x0bb': control character"},
        // A long word is checked as it is typed; the message shows its start.
        {"ok\n" + std::string(100000, 'w') + "\x7f", "script line 2: bad token '" + std::string(40, 'w') +
                                                     "...': control character"},
        {"<#" + std::string(300, '1') + ">", "script line 1: bad token '<#" + std::string(38, '1') +
                                                 "...': a raw key code is 0 to 255"},
        {"<" + std::string(300, 'A') + ">", "script line 1: bad token '<" + std::string(39, 'A') +
                                                "...': unknown key name"},
        // Their files would be the page files of shot "b".
        {"b\n@shot b.p0", "script line 2: bad token 'b.p0': a shot name may not end in .p0 or .p1, the page "
                          "files of another shot"},
        {"@shot\nx.y.p1", "script line 2: bad token 'x.y.p1': a shot name may not end in .p0 or .p1, the page "
                          "files of another shot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        Script s;
        std::string error;
        EXPECT_FALSE(tp::script::parse_script(c.text, s, error));
        EXPECT_EQ(error, c.message);
        // The whole script is checked before anything runs.
        const Result r = tp::replay::run(tp::run_game, c.text);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.error, c.message);
        EXPECT_TRUE(r.shots.empty());
    }
}

TEST(ScriptParser, ALongWordIsEveryCharacterInTurn)
{
    // '<', '@' and '#' inside a word are plain characters.
    std::string word = "w";
    for (int i = 0; i < 300000; ++i) word += "ab<c@d#~9"[i % 9];
    Script s;
    std::string error;
    ASSERT_TRUE(tp::script::parse_script("@shot at " + word + " @shot after", s, error)) << error;
    ASSERT_EQ(s.keys.size(), word.size());
    for (std::size_t i = 0; i < word.size(); ++i) ASSERT_EQ(s.keys[i].code, static_cast<unsigned char>(word[i]));
    EXPECT_EQ(s.keys[0].shots, std::vector<std::string>{"at"});
    EXPECT_EQ(s.trailing_shots, std::vector<std::string>{"after"});
}

TEST(ScriptParser, SurvivesArbitraryBytes)
{
    // Pieces of real scripts mixed with any byte, so that most inputs get deep into the parser.
    const std::vector<std::string> pieces = {"<",  ">",  "#",      "@wait", "@shot", " ",          "\n", "\r",
                                             "<#", "25", "<LEFT>", "a",     "..",    "9999999999", "@",  "\t"};
    std::mt19937 gen(12345);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const int parts = static_cast<int>(gen() % 12);
        for (int i = 0; i < parts; ++i) {
            if (gen() % 3 == 0)
                text += static_cast<char>(gen() % 256);
            else
                text += pieces[gen() % pieces.size()];
        }
        Script s;
        std::string error;
        if (tp::script::parse_script(text, s, error)) {
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_EQ(error.rfind("script line ", 0), 0u) << error;
        }
        // A copy that stops at the watch's bad byte keeps enough for the reader to refuse it.
        tp::script::BadByteWatch watch;
        const std::size_t split = text.empty() ? 0 : gen() % text.size();
        std::size_t bad = watch.clean(std::string_view(text).substr(0, split));
        if (bad == split) bad = split + watch.clean(std::string_view(text).substr(split));
        if (bad < text.size()) {
            EXPECT_FALSE(tp::script::parse_script(text.substr(0, bad + 1), s, error)) << bad;
        }
    }
}

// The bytes a copy of an endless input stops at: bad ones outside comments.
TEST(ScriptParser, ABadByteIsWatchedForOutsideComments)
{
    struct Case {
        std::string text;
        std::size_t bad;  // npos: none
    };
    const std::size_t none = std::string::npos;
    const Case cases[] = {
        {std::string("\0", 1), 0},
        {std::string("ab\0", 3), 2},
        {"x\n\x80", 2},
        {std::string("# \0\x80\x7f\n<ENTER>", 13), none},
        {std::string("<ENTER> #\0\rE\0", 13), 12},
        {std::string("a#\0", 3), 2},  // '#' inside a word begins nothing
        {"\t \r\n", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tp::script::BadByteWatch watch;
        const std::size_t found = watch.clean(c.text);
        EXPECT_EQ(found, c.bad == none ? c.text.size() : c.bad);
    }
}

// The clock line is read with the script's own line breaks, before the first
// key or directive; a number --clock would refuse is a malformed script.
TEST(ScriptParser, ClockLineIsReadBeforeTheFirstKey)
{
    const std::optional<long> none;
    const std::string bad = "the clock is a whole number of seconds from -9000000000000 to 9000000000000";
    struct Case {
        std::string text;
        std::optional<long> clock;
        std::string error = {};
    } const cases[] = {
        {"# clock 1766000000\n<ENTER>", 1766000000},
        {"# a game\n\n  # clock 12  \r\n# more\nS", 12},
        {"# a game\r# clock 12\rS", 12},
        {"# clock\t-5", -5},
        {"# clock 0009000000000000\n", 9000000000000},
        {"# clock 7\n# clock 8\n", 7},  // the first counts
        {"<ENTER>\n# clock 12s\n", none},  // after the keys: an ordinary comment
        {"@wait 5 # clock 12\n", none},
        {"#clock 12\n", none},
        {"# clockwise 12\n", none},
        {"", none},
        // Words other than one number keep the line the comment any '#' line is.
        {"#\n\r\n# clock 12s\n", none},
        {"# clock\n", none},
        {"# clock 1 2\n", none},
        {"# clock soon, then the menu\n# clock 9\n", 9},
        {"#\n\r\n# clock -12345678901234\n", none, "script line 3: bad token '# clock -12345678901234': " + bad},
        {"# clock 9000000000001\n", none, "script line 1: bad token '# clock 9000000000001': " + bad},
        {"# clock +5\n", none, "script line 1: bad token '# clock +5': " + bad},
        {"# clock 7\n# clock -x\n# clock 99999999999999999999\n", none,
         "script line 3: bad token '# clock 99999999999999999999': " + bad},
        // However long the line: its words decide, not how much of it is kept.
        {"# clock tower, " + std::string(300, 'x') + "\n# clock 9\n", 9},
        {"# clock 5" + std::string(300, ' ') + "and more\n", none},
        {"# clock 5" + std::string(300, ' ') + "\n", 5},
        {"# clock " + std::string(300, '0') + "5\n", 5},
        {"# clock " + std::string(300, '9') + "\n", none,
         "script line 1: bad token '# clock " + std::string(32, '9') + "...': " + bad},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_EQ(tp::script::parse_script(c.text, s, error), c.error.empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(s.clock, c.clock) << c.text;
    }
    // As the recording writes it, over the whole range.
    for (const long seconds : {0L, 1766000000L, static_cast<long>(tp::script::MAX_CLOCK_SECONDS), -1L}) {
        Script s;
        std::string error;
        EXPECT_TRUE(tp::script::parse_script("# a game\n" + tp::script::clock_line(seconds) + "a\n", s, error));
        EXPECT_EQ(s.clock, seconds);
    }
}

// Shot names are read again when their shot is taken: what is read then is
// checked again as the first reading checked it, whatever range a key names.
TEST(ScriptParser, ShotNamesReadAgainAreCheckedAgain)
{
    const std::string changed = "script line 1: the script changed while it was replayed";
    struct Case {
        std::string text;
        std::vector<std::string> taken;
        bool same;
    } const cases[] = {
        {"@shot a # note\n @wait 5 @shot b.c E", {"a", "b.c"}, true},
        {"@shot ../x E", {}, false},
        {"@shot a @shot b/c E", {"a"}, false},  // the names before were taken
        {"@shot a.p0 E", {}, false},
        {"@shot " + std::string(201, 'n') + " E", {}, false},
        {"@shot " + std::string(300, 'n') + " E", {}, false},  // longer than a token is kept
        {"@shot a x E", {"a"}, false},                        // a key where directives stood
        {"@shot", {}, false},
        {"@bogus a E", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        tp::script::ScriptSource source(c.text);
        tp::script::ScriptReader reader(source);
        tp::script::ScriptKey key;
        key.shots_from = 0;
        const std::size_t key_at = c.text.rfind(" E");
        key.shots_to = key_at == std::string::npos ? c.text.size() : key_at;
        key.shots_line = 1;
        std::vector<std::string> taken;
        std::string error;
        EXPECT_EQ(reader.shots(key, [&](const std::string& name) { taken.push_back(name); }, error), c.same);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(error, c.same ? "" : changed);
    }
}

// A script file that changes after it was checked is refused where the
// reading meets the change: a shot name read again, a key, its end.
TEST(ScriptParser, AFileChangedAfterTheCheckIsRefused)
{
    // The name stands a block of reading before its key, so it is read from the file again.
    std::string text = "<ENTER> @shot goodname\n";
    for (int i = 0; i < 1000; ++i) text += "# " + std::string(70, '-') + "\n";
    const std::uint64_t name_at = text.find("goodname");
    text += "E\nE\n";
    const std::string at_name = "script line 1: the script changed while it was replayed";
    const std::string at_key = "script line 1002: the script changed while it was replayed";
    struct Case {
        const char* what;
        std::uint64_t at;
        std::string bytes;  // written at `at`; empty: the file is cut there
        bool name_taken;
        std::string error;
    } const cases[] = {
        {"the same byte written again", 0, "<", true, ""},
        {"a name made a path", name_at, "../pwn/X", false, at_name},
        {"another good name", name_at, "othrname", false, at_name},
        {"a key", text.size() - 2, "Q", true, at_key},
        {"more keys", text.size(), "x\n", true, at_key},
        {"cut short", text.size() - 1, "", true, at_key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        const int fd = fileno(file);
        ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        tp::script::ScriptSource source(fd, 0);
        std::string error;
        std::optional<long> clock;
        ASSERT_TRUE(tp::script::check_script(source, error, clock)) << error;

        tp::script::ScriptReader reader(source);
        tp::script::ScriptKey key;
        ASSERT_TRUE(reader.next(key, error));
        ASSERT_TRUE(reader.next(key, error));
        ASSERT_EQ(key.code, 'E');
        // The change comes once the name was read, before its shot is taken.
        if (c.bytes.empty())
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.at)), 0);
        else
            ASSERT_EQ(::pwrite(fd, c.bytes.data(), c.bytes.size(), static_cast<off_t>(c.at)),
                      static_cast<ssize_t>(c.bytes.size()));
        std::vector<std::string> taken;
        bool ok = reader.shots(key, [&](const std::string& name) { taken.push_back(name); }, error);
        EXPECT_EQ(taken, c.name_taken ? std::vector<std::string>{"goodname"} : std::vector<std::string>{});
        while (ok && !key.end) ok = reader.next(key, error);
        EXPECT_EQ(ok, c.error.empty());
        EXPECT_EQ(error, c.error);
        std::fclose(file);
    }
}

// ---------------------------------------------------------------------------
// Writing

// A key as the recording hands it to the writer: one code, or a named key
// written by its name.
struct Written {
    int code;
    std::int64_t wait_ms;
    const tp::script::KeyName* named = nullptr;
    std::string line = {};  // the line expected, where it matters
};

const tp::script::KeyName* named_key(const char* name) { return tp::script::find_key_name(name); }

TEST(ScriptWriter, EveryKeyReadsBackAsItsCodesAndWait)
{
    constexpr std::int64_t max = tp::script::MAX_WAIT_MS;
    std::vector<Written> table = {
        {'a', 0, nullptr, "a\n"},
        {'a', 1, nullptr, "@wait 1 a\n"},
        {'z', max, nullptr, "@wait 2147483647 z\n"},
        {'!', 0, nullptr, "!\n"},
        {'>', 0, nullptr, ">\n"},
        {'~', 0, nullptr, "~\n"},
        // Alone on a line these would begin a directive, a key name or a comment.
        {'<', 0, nullptr, "<#60>\n"},
        {'@', 7, nullptr, "@wait 7 <#64>\n"},
        {'#', 0, nullptr, "<#35>\n"},
        // Separators, control codes and what is not ASCII cannot stand in a word.
        {' ', 0, nullptr, "<SPACE>\n"},
        {'\t', 0, nullptr, "<TAB>\n"},
        {'\n', 0, nullptr, "<#10>\n"},
        {13, 0, nullptr, "<ENTER>\n"},
        {27, 0, nullptr, "<ESC>\n"},
        {8, 0, nullptr, "<BKSP>\n"},
        {0, 0, nullptr, "<#0>\n"},
        {1, 0, nullptr, "<#1>\n"},
        {127, 0, nullptr, "<#127>\n"},
        {128, 1, nullptr, "@wait 1 <#128>\n"},
        {255, max, nullptr, "@wait 2147483647 <#255>\n"},
        // Extended keys by name: both codes from one line, the wait on the first.
        {0, 500, named_key("<LEFT>"), "@wait 500 <LEFT>\n"},
        {0, max, named_key("<F10>"), "@wait 2147483647 <F10>\n"},
    };
    // Every code alone and every named key, under each of the waits in turn.
    const std::int64_t waits[] = {0, 1, max};
    for (int code = 0; code < 256; ++code) table.push_back({code, waits[code % 3]});
    for (const tp::script::KeyName& k : tp::script::key_names) {
        const std::int64_t wait = waits[(&k - tp::script::key_names) % 3];
        table.push_back({k.first, wait, &k});
    }

    std::string text;
    struct Read {
        int code;
        std::int64_t wait_ms;
        long line;
        bool operator==(const Read&) const = default;
    };
    std::vector<Read> expected;
    long line = 0;
    for (const Written& w : table) {
        const std::string token = w.named ? std::string(w.named->name) : tp::script::key_token(w.code);
        const std::string written = tp::script::key_line(w.wait_ms, token);
        if (!w.line.empty()) {
            EXPECT_EQ(written, w.line) << "code " << w.code;
        }
        text += written;
        expected.push_back({w.named ? w.named->first : w.code, w.wait_ms, ++line});
        if (w.named && w.named->second >= 0) expected.push_back({w.named->second, 0, line});
    }

    Script s;
    std::string error;
    ASSERT_TRUE(tp::script::parse_script(text, s, error)) << error;
    std::vector<Read> read;
    for (const auto& k : s.keys) read.push_back({k.code, k.wait_ms, k.line});
    ASSERT_EQ(read.size(), expected.size()) << text;
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i] == expected[i]) << "key " << i << ": code " << read[i].code << " wait " << read[i].wait_ms
                                            << " line " << read[i].line << ", written as code " << expected[i].code
                                            << " wait " << expected[i].wait_ms << " line " << expected[i].line;
    }
}

}  // namespace
