// Whole files as text, for tests that compare what a program wrote, or what
// a file of the source tree says, with what they expect.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace filetest {

// Everything from the file's current position to its end.
inline std::string read_rest(std::FILE* f)
{
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    return text;
}

// The whole file; empty when it cannot be opened, which the tests report as
// a mismatch with what they expected.
inline std::string read_file(const std::filesystem::path& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return {};
    std::string text = read_rest(f);
    std::fclose(f);
    return text;
}

// A file of the source tree, by its path from the project root.
inline std::string read_source(const std::string& path)
{
    return read_file(std::filesystem::path(TINT_SOURCE_DIR) / path);
}

// A folder of its own for the running test, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        path = std::filesystem::temp_directory_path() /
               ("tintpuzzler-test-" + std::to_string(std::random_device{}()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace filetest
