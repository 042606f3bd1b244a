// The window's remembered palette: where the file lives, what is read back
// from it, what a bad one costs (one line), and that it is written whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "platform/present/palette_file.h"
#include "tests/file_support.h"

namespace {

namespace fs = std::filesystem;
using filetest::read_file;
using filetest::read_rest;
using tp::present::palette_file;
using tp::present::remember_palette;
using tp::present::remembered_palette;
using tp::present::starting_palette;

// Made at once: the palette's files go straight into it.
struct TempDir : filetest::TempDir {
    TempDir() { fs::create_directories(path); }
};

void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// What was read, and what was said on the error stream meanwhile.
struct Read {
    std::optional<std::size_t> palette;
    std::string err;
};

Read read_back(const fs::path& file)
{
    std::FILE* err = std::tmpfile();
    Read r{remembered_palette(file.string(), err), ""};
    std::rewind(err);
    r.err = read_rest(err);
    std::fclose(err);
    return r;
}

TEST(PaletteFile, ReadBack)
{
    TempDir tmp;
    const fs::path file = tmp.path / "palette";
    struct Case {
        const char* what;
        std::string contents;
        std::optional<std::size_t> palette;
    };
    const Case cases[] = {
        {"as written", "distinct\n", 1},
        {"no line end", "classic", 0},
        {"a Windows line end", "distinct\r\n", 1},
        {"empty", "", std::nullopt},
        {"an unknown name", "sepia\n", std::nullopt},
        {"two lines", "distinct\ndistinct\n", std::nullopt},
        {"a name with spaces", " distinct\n", std::nullopt},
        {"binary", std::string("\0\xff\x01", 3), std::nullopt},
        {"too long", std::string(100000, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        put(file, c.contents);
        const Read r = read_back(file);
        EXPECT_EQ(r.palette, c.palette) << c.what;
        if (c.palette) {
            EXPECT_EQ(r.err, "") << c.what;
        } else {
            // One line that names the file.
            EXPECT_EQ(r.err.rfind("tintpuzzler: ignoring " + file.string() + ": ", 0), 0u) << c.what << ": " << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what << ": " << r.err;
        }
    }

    // No file yet is no fault; a folder in its place, or no place at all, is.
    EXPECT_EQ(read_back(tmp.path / "none").palette, std::nullopt);
    EXPECT_EQ(read_back(tmp.path / "none").err, "");
    EXPECT_EQ(read_back(fs::path()).err, "");
    fs::create_directory(tmp.path / "folder");
    const Read folder = read_back(tmp.path / "folder");
    EXPECT_EQ(folder.palette, std::nullopt);
    EXPECT_NE(folder.err.find("not a file"), std::string::npos) << folder.err;
    // A FIFO under the name is refused at once, not waited on for a writer.
    ASSERT_EQ(mkfifo((tmp.path / "fifo").c_str(), 0600), 0);
    const Read fifo = read_back(tmp.path / "fifo");
    EXPECT_EQ(fifo.palette, std::nullopt);
    EXPECT_NE(fifo.err.find("not a file"), std::string::npos) << fifo.err;
}

TEST(PaletteFile, WrittenWholeWithItsFolders)
{
    TempDir tmp;
    const fs::path file = tmp.path / "config" / "tintpuzzler" / "palette";
    std::string error;
    ASSERT_TRUE(remember_palette(file.string(), 1, error)) << error;
    EXPECT_EQ(read_file(file), "distinct\n");
    ASSERT_TRUE(remember_palette(file.string(), 0, error)) << error;
    EXPECT_EQ(read_file(file), "classic\n");
    EXPECT_EQ(read_back(file).palette, 0u);
    // Nothing left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++files;
    EXPECT_EQ(files, 1);

    // A link under the name is replaced, never followed.
    const fs::path target = tmp.path / "elsewhere";
    put(target, "keep\n");
    fs::remove(file);
    fs::create_symlink(target, file);
    ASSERT_TRUE(remember_palette(file.string(), 1, error)) << error;
    EXPECT_EQ(read_file(target), "keep\n");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(read_file(file), "distinct\n");
}

TEST(PaletteFile, AFileThatCannotBeWrittenSaysWhy)
{
    TempDir tmp;
    put(tmp.path / "plain", "a file where the folder should be\n");
    std::string error;
    EXPECT_FALSE(remember_palette((tmp.path / "plain" / "tintpuzzler" / "palette").string(), 1, error));
    EXPECT_EQ(error.rfind("cannot write " + (tmp.path / "plain" / "tintpuzzler" / "palette").string() + ": ", 0), 0u)
        << error;
    EXPECT_FALSE(remember_palette("", 1, error));
    EXPECT_FALSE(remember_palette((tmp.path / "palette").string(), 99, error));
    EXPECT_FALSE(fs::exists(tmp.path / "palette"));
}

TEST(PaletteFile, TheCommandLineComesFirstThenTheRememberedOne)
{
    TempDir tmp;
    const std::string file = (tmp.path / "palette").string();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(starting_palette(std::nullopt, file, err), 0u);
    put(file, "distinct\n");
    EXPECT_EQ(starting_palette(std::nullopt, file, err), 1u);
    EXPECT_EQ(starting_palette(0, file, err), 0u);
    put(file, "nonsense\n");
    EXPECT_EQ(starting_palette(std::nullopt, file, err), 0u);
    EXPECT_EQ(starting_palette(1, file, err), 1u);  // the bad file is not even read
    std::rewind(err);
    const std::string said = read_rest(err);
    std::fclose(err);
    EXPECT_EQ(said, "tintpuzzler: ignoring " + file +
                        ": no palette of that name (there are classic, distinct)\n");
}

TEST(PaletteFile, TheConfigurationFolder)
{
    // Each test runs in a process of its own, so the environment is this test's to change.
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/settings", 1);
    EXPECT_EQ(palette_file(), "/settings/tintpuzzler/palette");
    setenv("XDG_CONFIG_HOME", "/settings/", 1);
    EXPECT_EQ(palette_file(), "/settings/tintpuzzler/palette");
    setenv("XDG_CONFIG_HOME", "relative/settings", 1);  // not absolute: ignored
    EXPECT_EQ(palette_file(), "/home/player/.config/tintpuzzler/palette");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(palette_file(), "/home/player/.config/tintpuzzler/palette");
    unsetenv("HOME");
    EXPECT_EQ(palette_file(), "");
}

}  // namespace
