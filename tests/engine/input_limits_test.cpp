// Reading what anyone may hand the game: only regular files of a bounded size are read (a pipe
// never blocks, a device is never drained), JSON nests only so deep, and text from a file shows
// in a message as one line that cannot pass for two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/asset_fault.h"
#include "engine/json.h"
#include "engine/json_value.h"
#include "engine/text_file.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("pinfall_input_limits_" + std::to_string(getpid()));
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
};

TEST(TextFiles, OnlyRegularFilesWithinTheLimitAreRead) {
    Scratch s;
    const std::string fifo = (s.dir / "pipe.json").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(s.dir / "folder.json");
    using Kind = engine::FileReadError::Kind;
    struct Case {
        const char* name;
        std::string path;
        size_t limit;
        Kind kind;         // when it fails
        const char* what;  // "" when the text comes back
    };
    const Case cases[] = {
        {"a small file", s.Write("small.json", "{}"), 100, Kind::Missing, ""},
        {"a file exactly at the limit", s.Write("exact.json", std::string(100, 'x')), 100, Kind::Missing, ""},
        {"an empty file", s.Write("empty.json", ""), 100, Kind::Missing, ""},
        {"one byte too many", s.Write("over.json", std::string(101, 'x')), 100, Kind::TooLarge,
         "is larger than 100 bytes"},
        {"nothing there", (s.dir / "gone.json").string(), 100, Kind::Missing, "does not exist"},
        {"below a file", (s.dir / "small.json" / "x").string(), 100, Kind::Missing, "does not exist"},
        {"a folder", (s.dir / "folder.json").string(), 100, Kind::NotAFile, "is a folder, not a file"},
        // Opening a pipe to read waits for a writer; it must never get that far.
        {"a named pipe", fifo, 100, Kind::NotAFile, "is a named pipe, not a file"},
        // Reads forever, then runs out of memory.
        {"the zero device", "/dev/zero", engine::kMaxTemplateBytes, Kind::NotAFile,
         "is a device, not a file"},
        {"a larger limit", s.Write("big.json", std::string(3 << 20, ' ')), size_t(2) << 20, Kind::TooLarge,
         "is larger than 2 MB"},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        engine::FileReadError error;
        std::optional<std::string> text = engine::ReadTextFile(c.path, c.limit, &error);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.name;
        if (!*c.what) {
            ASSERT_TRUE(text) << c.name << ": " << error.what;
            EXPECT_EQ(*text, engine::ReadTextFile(c.path, c.limit + 1).value()) << c.name;
            continue;
        }
        EXPECT_FALSE(text) << c.name;
        EXPECT_EQ(error.kind, c.kind) << c.name;
        EXPECT_EQ(error.what, c.what) << c.name;
    }
    EXPECT_EQ(engine::DescribeBytes(4 << 20), "4 MB");
    EXPECT_EQ(engine::DescribeBytes(512 << 10), "512 KB");
}

TEST(TextFiles, AFileFilledWhileItIsReadStopsAtTheLimit) {
    Scratch s;
    // A file that grows past the limit between the look and the read is still refused: the read
    // takes one byte more than the limit and no more.
    const std::string path = s.Write("growing.json", std::string(10, 'x'));
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    engine::FileReadError error;
    std::optional<std::string> first = engine::ReadTextFile(path, 16, &error);
    ASSERT_TRUE(first);
    ASSERT_EQ(::write(fd, "0123456789", 10), 10);
    ::close(fd);
    EXPECT_FALSE(engine::ReadTextFile(path, 16, &error));
    EXPECT_EQ(error.what, "is larger than 16 bytes");
}

TEST(JsonDepth, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
    struct Case {
        std::string text;
        const char* error;  // "" when it parses
    };
    const Case cases[] = {
        {std::string(256, '[') + std::string(256, ']'), ""},
        {std::string(257, '[') + std::string(257, ']'),
         "lists and objects nested deeper than 256 at line 1, column 257"},
        // Tens of thousands of brackets once overflowed the stack; unclosed ones are refused alike.
        {std::string(50'000, '['), "lists and objects nested deeper than 256 at line 1, column 257"},
        {"{\"a\":\n" + std::string(300, '{'),
         "lists and objects nested deeper than 256 at line 2, column 256"},
        // Brackets inside strings are text, escaped quotes included.
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", ""},
        {"[1, 2", "not valid JSON at line 1, column 6: unexpected end of input; expected ']'"},
        {"1e400", "not valid JSON: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<engine::JsonValue> v = engine::JsonValue::Parse(c.text, &error);
        EXPECT_EQ(v.has_value(), !*c.error) << c.text.substr(0, 40) << ": " << error;
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    }
    // Records go through the same door.
    struct Empty {
        void Fields(engine::Archive&) {}
    } record;
    std::string error;
    EXPECT_FALSE(engine::FromJson("{\"a\":" + std::string(300, '[') + "}", record, &error));
    EXPECT_EQ(error.rfind("lists and objects nested deeper than 256", 0), 0u) << error;
}

TEST(PrintableText, NamesNeverForgeALineOrHideTheRestOfOne) {
    struct Case {
        std::string in, out;
    };
    const std::string longName(100, 'x');
    const Case cases[] = {
        {"Pin_1", "Pin_1"},
        {"Pin_1\nLv_002.json: (root): all is well", "Pin_1\\nLv_002.json: (root): all is well"},
        {std::string("Pin\0_1", 6), "Pin\\0_1"},
        {"\r\t", "\\r\\t"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"back\\slash", "back\\\\slash"},
        {"Épée ⚔", "Épée ⚔"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc2\x85", "\\xc2\\x85"},  // NEL, a C1 control in UTF-8
        {"\xe2\x82", "\\xe2\\x82"},  // a sequence cut short
        {longName, std::string(80, 'x') + "…"},
        // Cut by characters, never inside one.
        {std::string(79, 'x') + "éé", std::string(79, 'x') + "é…"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Printable(c.in), c.out) << c.out;
    EXPECT_EQ(engine::Quoted("a\nb", 2), "\"a\\n…\"");

    // The whole line, whatever slipped into its parts.
    engine::AssetFault f{"Lv_001\n.json", "children[0].we\nird", std::string("cut\0short", 9)};
    EXPECT_EQ(f.Line(), "Lv_001\\n.json: children[0].we\\nird: cut\\0short");
}

}  // namespace
