// Coverage-guided fuzzing of key scripts and the shot files they leave: any
// bytes are either refused with status 2 and a message that names the line,
// or run as a whole program to its end (Exit, or the script running out).
// Never a crash or a hang. A script with a few shots is run a second time
// into a shots folder where links, a FIFO, a read-only file or a folder wait
// under the shots' file names (which, chosen by the names' letters): nothing
// outside the folder changes, every shot's files end up as plain files, and
// no temporary file is left behind; a folder under a name is status 2.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTINT_FUZZ=ON -DTINT_WINDOW=OFF \
//       -DTINT_BENCH=OFF -DTINT_TESTS=OFF -DTINT_SANITIZE=ON
//   cmake --build build-fuzz --target script-fuzz
//   mkdir -p build-fuzz/corpus   # new inputs go there; fuzz/corpus only seeds
//   build-fuzz/script-fuzz -max_total_time=600 -timeout=30 -dict=fuzz/script.dict build-fuzz/corpus fuzz/corpus
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/run.h"
#include "platform/replay/replay.h"
#include "platform/script/reader.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "script-fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

// More shots than this are not written: each costs a PNG.
constexpr std::size_t MAX_WRITTEN_SHOTS = 8;

const char* const text_suffixes[] = {".txt", ".attr", ".png"};
const char* const graphics_suffixes[] = {".pgm", ".p0.pgm", ".p1.pgm", ".png"};
const char* const any_suffixes[] = {".txt", ".attr", ".pgm", ".p0.pgm", ".p1.pgm", ".png"};

// One folder for the whole run of the fuzzer: the shots folder beside a
// folder standing for everything outside it.
struct Playground {
    fs::path root, shots, outside;
    Playground()
    {
        char name[] = "/tmp/script-fuzz-XXXXXX";
        if (mkdtemp(name) == nullptr) broken("no temporary folder", name);
        root = name;
        shots = root / "shots";
        outside = root / "outside";
    }
    ~Playground()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void reset() const
    {
        std::error_code ec;
        fs::permissions(shots, fs::perms::owner_all, ec);
        fs::remove_all(shots, ec);
        fs::remove_all(outside, ec);
        fs::create_directories(shots);
        fs::create_directories(outside);
        std::ofstream(outside / "victim") << "victim";
    }
};

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plants something under one of the files of shot `name`, as the name's letters choose.
void plant(const Playground& p, const std::string& name)
{
    unsigned sum = 0;
    for (char c : name) sum = sum * 31 + static_cast<unsigned char>(c);
    const fs::path at = p.shots / (name + any_suffixes[(sum / 7) % std::size(any_suffixes)]);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(at, ec))) return;
    switch (sum % 7) {
    case 0:
        fs::create_symlink(p.outside / "victim", at, ec);
        break;
    case 1:
        fs::create_symlink(p.outside / "new", at, ec);  // dangling: would make a file outside
        break;
    case 2:
        fs::create_symlink(p.outside, at, ec);
        break;
    case 3:
        mkfifo(at.c_str(), 0600);
        break;
    case 4:
        std::ofstream(at) << "read-only";
        fs::permissions(at, fs::perms::owner_read, ec);
        break;
    case 5:
        fs::create_directories(at / "inside", ec);
        break;
    default:
        break;  // nothing: a fresh name
    }
}

void check_shot_files(const std::string& text, const tp::replay::Result& plain)
{
    tp::script::Script script;
    std::string error;
    tp::script::parse_script(text, script, error);
    std::vector<std::string> names = script.trailing_shots;
    for (const auto& k : script.keys) names.insert(names.end(), k.shots.begin(), k.shots.end());
    if (names.empty() || names.size() > MAX_WRITTEN_SHOTS) return;

    static const Playground p;
    p.reset();
    for (const auto& name : names) plant(p, name);

    tp::replay::Options options;
    options.shots_dir = p.shots.string();
    const tp::replay::Result r = tp::replay::run(tp::run_game, text, options);

    if (slurp(p.outside / "victim") != "victim") broken("a file outside the shots folder changed", text);
    for (const auto& e : fs::directory_iterator(p.outside))
        if (e.path().filename() != "victim") broken("a file appeared outside the shots folder", e.path().string());

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(p.shots)) {
        const std::string f = e.path().filename().string();
        if (f.ends_with(".tmp")) broken("a temporary file was left behind", f);
        left.push_back(f);
    }
    if (r.status == 2) {
        // Only a folder under a name stops a shot.
        if (r.error.rfind("cannot write " + p.shots.string(), 0) != 0 &&
            r.error.rfind("cannot remove " + p.shots.string(), 0) != 0)
            broken("a shot failed for another reason than a planted folder", r.error);
        return;
    }
    if (r.status != plain.status) broken("the shots folder changed the status", std::to_string(r.status));
    // The files of each name's last shot, and nothing else.
    std::map<std::string, bool> graphics;
    for (const auto& s : r.shots) graphics[s.name] = s.graphics();
    std::vector<std::string> expected;
    for (const auto& [name, g] : graphics) {
        if (g)
            for (const char* s : graphics_suffixes) expected.push_back(name + s);
        else
            for (const char* s : text_suffixes) expected.push_back(name + s);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(left.begin(), left.end());
    if (left != expected) broken("the shots folder holds other files than the shots'", text);
    for (const auto& f : expected)
        if (!fs::is_regular_file(fs::symlink_status(p.shots / f))) broken("a shot file is not a plain file", f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    tp::script::Script script;
    std::string error;
    const bool parsed = tp::script::parse_script(text, script, error);
    if (!parsed && error.rfind("script line ", 0) != 0) broken("a refusal without a line", error);
    if (parsed && !error.empty()) broken("a message for a good script", error);

    tp::replay::Options options;
    options.keep_shots = false;
    const tp::replay::Result result = tp::replay::run(tp::run_game, text, options);
    if (parsed) {
        // A good script runs the program to Exit or to the end of its keys.
        if (result.status != 0 && result.status != 3)
            broken("a good script ended with another status", std::to_string(result.status) + " " + result.error);
        check_shot_files(text, result);
    } else if (result.status != 2 || result.error != error) {
        broken("a bad script was not refused with its message", std::to_string(result.status) + " " + result.error);
    }
    return 0;
}
