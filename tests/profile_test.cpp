// Tests for winapi::profileGetString and winapi::profileWriteString.
//
// Every expected result in the tables below is what the game's host gave for the same file
// and the same call (Wine 8, code page 1252, run as a user without root rights): the count
// returned, the exact bytes put into the caller's buffer and, for writes, the exact bytes
// of the file afterwards.

#include "winapi/profile.h"
#include "winapi/profile_model.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;
using namespace std::string_view_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPath = "SAMPFUNCS\\kelvo.ini";
constexpr char kFill = '\xCC';  // what the caller's buffer holds before each call
constexpr size_t kGuard = 16;   // bytes past the given size that must stay untouched

std::string onDisk(std::string_view winPath) {
    std::string p(winPath);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

void writeFile(std::string_view winPath, std::string_view bytes, mode_t mode = 0644) {
    const fs::path p = onDisk(winPath);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_EQ(chmod(p.c_str(), mode), 0);
}

std::optional<std::string> readFile(std::string_view winPath) {
    std::ifstream in(onDisk(winPath), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> bytesOf(std::optional<std::string_view> v) {
    return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
}

size_t filesBelow(const fs::path& dir) {
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) ++n;
    return n;
}

// Each test runs in a fresh folder of its own, made the current folder, removed afterwards.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir_ = cwd;
        std::string tmpl = (fs::temp_directory_path() / "profile_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(oldDir_.c_str()), 0);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    std::string oldDir_;
    fs::path dir_;
};

// The caller's buffer: `size` bytes plus a guard, all set to kFill.
struct Buffer {
    explicit Buffer(uint32_t size) : bytes(size_t(size) + kGuard, kFill) {}
    std::string_view written(size_t n) const { return std::string_view(bytes.data(), n); }
    std::string rest(size_t n) const { return std::string(bytes.begin() + long(n), bytes.end()); }
    std::string untouched(size_t n) const { return std::string(bytes.size() - n, kFill); }
    std::vector<char> bytes;
};

// ---------------------------------------------------------------- reading

struct ReadCase {
    const char* name;
    std::optional<std::string_view> file;  // bytes of the file at filePath; nullopt: no file
    const char* section;
    const char* key;
    const char* def;
    uint32_t size;
    uint32_t ret;             // what the host returned
    std::string_view buffer;  // the bytes the host put into the buffer, all of them
    const char* path = kPath;
    const char* filePath = kPath;
};

// ---------------------------------------------------------------- writing

struct WriteCase {
    const char* name;
    std::optional<std::string_view> before;  // nullopt: no file (the folder is there)
    const char* section;
    const char* key;
    const char* value;
    std::optional<std::string_view> after;  // the file afterwards; nullopt: no file
    bool ret;                                // what the host returned
    mode_t mode = 0644;
    const char* path = kPath;
};

// Files used by many cases.
// a plain and a quoted ten-character value
constexpr std::string_view kDigits = "[S]\nLong=0123456789\nQ=\"0123456789\"\n"sv;
// two keys
constexpr std::string_view kTwoKeys = "[S]\nLong=1\nE=2\n"sv;
// two empty sections
constexpr std::string_view kTwoSections = "[S]\n[T]\n"sv;
// one section with one key, LF line ends
constexpr std::string_view kOneKey = "[S]\nA=1\n"sv;

// How sections and keys are found.
const ReadCase kMatching[] = {
    {"names fold case", "[Main]\r\nScale=1.5\r\n"sv, "mAIN", "sCALE", "d", 256, 3, "1.5\000"sv},
    {"blanks around callers names ignored", "[Main]\r\nScale=1.5\r\n"sv, " Main\t", "\tScale ", "d", 256, 3, "1.5\000"sv},
    {"blanks around names in file ignored", "[  Main\t]\n  Scale  =1.5\n"sv, "Main", "Scale", "d", 256, 3, "1.5\000"sv},
    {"text after bracket ignored", "[Main] ; hud\nScale=2\n"sv, "Main", "Scale", "d", 256, 1, "2\000"sv},
    {"name runs to last bracket", "[a]b] x\nK=1\n"sv, "a]b", "K", "d", 256, 1, "1\000"sv},
    {"first bracket is not the end", "[a]b] x\nK=1\n"sv, "a", "K", "d", 256, 1, "d\000"sv},
    {"header without bracket is a plain line", "[Main]\nA=1\n[Other\nB=2\n"sv, "Main", "B", "d", 256, 1, "2\000"sv},
    {"indented header", "  \t[Main]\nA=1\n"sv, "Main", "A", "d", 256, 1, "1\000"sv},
    {"only A to Z fold", "[\311t\351]\nK=1\n"sv, "\351t\351", "K", "d", 256, 1, "d\000"sv},
    {"inner blanks of a name count", "[S]\nK 1=x\n"sv, "S", "K  1", "d", 256, 1, "d\000"sv},
    {"first of duplicate keys wins", "[S]\nA=1\nA=2\n"sv, "S", "A", "d", 256, 1, "1\000"sv},
    {"later duplicate section not searched", "[S]\nA=1\n[s]\nB=2\n"sv, "S", "B", "d", 256, 1, "d\000"sv},
    {"lines before first header are section empty", "top=1\n[S]\nA=2\n"sv, "", "top", "d", 256, 1, "1\000"sv},
    {"blank header is not section empty", "[S]\nA=1\n[ ]\nB=2\n"sv, "", "B", "d", 256, 1, "d\000"sv},
    {"line without equals is no key", "[S]\nflag\n"sv, "S", "flag", "d", 256, 1, "d\000"sv},
    {"line without equals null default", "[S]\nflag\n"sv, "S", "flag", nullptr, 256, 0, "\000"sv},
    {"first of key without value wins", "[S]\nflag\nflag=1\n"sv, "S", "flag", "d", 256, 1, "d\000"sv},
    {"hash line is a key", "[S]\n#A=1\n"sv, "S", "#A", "d", 256, 1, "1\000"sv},
    {"semicolon line read by its name", "[S]\n;A=1\n"sv, "S", ";A", "d", 256, 1, "1\000"sv},
    {"semicolon line is not the key after it", "[S]\n;A=1\n"sv, "S", "A", "d", 256, 1, "d\000"sv},
    {"indented semicolon line", "[S]\n   ;A=1\n"sv, "S", ";A", "d", 256, 1, "1\000"sv},
    {"empty key name", "[S]\n=x\n"sv, "S", "", "d", 256, 1, "x\000"sv},
    {"empty section argument", kOneKey, "", "A", "d", 256, 1, "d\000"sv},
    {"nul at line start hides a header", "[S]\nA=1\n\000[T]\nB=2\n"sv, "T", "B", "d", 256, 1, "d\000"sv},
    {"key after hidden header stays in section", "[S]\nA=1\n\000[T]\nB=2\n"sv, "S", "B", "d", 256, 1, "2\000"sv},
    {"nul in header ends the name", "[S\000x]\nA=1\n"sv, "S", "A", "d", 256, 1, "1\000"sv},
};

// What comes back for a value: blanks, quotes, comments, line ends, NUL bytes, encodings.
const ReadCase kValues[] = {
    {"blanks around value trimmed", "[S]\nA=  \t x y \t \n"sv, "S", "A", "d", 256, 3, "x y\000"sv},
    {"vertical tab and form feed are blanks", "[S]\nA=\013 x \014\n"sv, "S", "A", "d", 256, 1, "x\000"sv},
    {"no break space is not a blank", "[S]\nA=\240x\240\n"sv, "S", "A", "d", 256, 3, "\240x\240\000"sv},
    {"double quotes removed", "[S]\nA=\"x y\"\n"sv, "S", "A", "d", 256, 3, "x y\000"sv},
    {"single quotes removed", "[S]\nA='x'\n"sv, "S", "A", "d", 256, 1, "x\000"sv},
    {"quotes inside kept", "[S]\nA=\"a\"b\"\n"sv, "S", "A", "d", 256, 3, "a\"b\000"sv},
    {"unmatched quotes kept", "[S]\nA=\"x'\n"sv, "S", "A", "d", 256, 3, "\"x'\000"sv},
    {"lone quote kept", "[S]\nA=\"\n"sv, "S", "A", "d", 256, 1, "\"\000"sv},
    {"empty quotes give empty text", "[S]\nA=\"\"\n"sv, "S", "A", "d", 256, 0, "\000"sv},
    {"blanks inside quotes kept", "[S]\nA=  \" x \"  \n"sv, "S", "A", "d", 256, 3, " x \000"sv},
    {"semicolon in value kept", "[S]\nA=1 ; note\n"sv, "S", "A", "d", 256, 8, "1 ; note\000"sv},
    {"hash in value kept", "[S]\nA=1 #x\n"sv, "S", "A", "d", 256, 4, "1 #x\000"sv},
    {"equals in value kept", "[S]\nA=a=b\n"sv, "S", "A", "d", 256, 3, "a=b\000"sv},
    {"empty value beats default", "[S]\nA=\n"sv, "S", "A", "d", 256, 0, "\000"sv},
    {"empty value null default", "[S]\nA=\n"sv, "S", "A", nullptr, 256, 0, "\000"sv},
    {"missing key gives default", kOneKey, "S", "B", "d", 256, 1, "d\000"sv},
    {"missing key null default", kOneKey, "S", "B", nullptr, 256, 0, "\000"sv},
    {"missing section gives default", kOneKey, "T", "A", "d", 256, 1, "d\000"sv},
    {"default loses trailing spaces", "[S]\n"sv, "S", "B", "a b  ", 256, 3, "a b\000"sv},
    {"default of spaces keeps one", "[S]\n"sv, "S", "B", "   ", 256, 1, " \000"sv},
    {"default keeps trailing tab", "[S]\n"sv, "S", "B", "d\t", 256, 2, "d\t\000"sv},
    {"default keeps leading blanks", "[S]\n"sv, "S", "B", "  d", 256, 3, "  d\000"sv},
    {"default loses quotes", "[S]\n"sv, "S", "B", "\"d d\"  ", 256, 3, "d d\000"sv},
    {"crlf line ends", "[A]\r\nX=1\r\n[B]\r\nY=2\r\n"sv, "B", "Y", "d", 256, 1, "2\000"sv},
    {"lf line ends", "[A]\nX=1\n[B]\nY=2\n"sv, "B", "Y", "d", 256, 1, "2\000"sv},
    {"lone cr line ends", "[A]\rX=1\r[B]\rY=2"sv, "B", "Y", "d", 256, 1, "2\000"sv},
    {"mixed line ends", "[A]\r\r\nX=1\n\r[B]\n\nY=2\r"sv, "B", "Y", "d", 256, 1, "2\000"sv},
    {"nul ends a value", "[S]\nA=ab\000cd\nB=2\n"sv, "S", "A", "d", 256, 2, "ab\000"sv},
    {"line after nul still read", "[S]\nA=ab\000cd\nB=2\n"sv, "S", "B", "d", 256, 1, "2\000"sv},
    {"utf8 bom text comes back in 1252", "\357\273\277[S]\nA=caf\303\251\n"sv, "S", "A", "d", 256, 4, "caf\351\000"sv},
    {"utf8 bom letter 1252 lacks", "\357\273\277[S]\nA=\320\237\321\200\n"sv, "S", "A", "d", 256, 2, "?\?\000"sv},
    {"utf8 bom look alike letters", "\357\273\277[S]\nA=\304\200\342\200\223\n"sv, "S", "A", "d", 256, 2, "A\226\000"sv},
    {"utf8 bom character outside bmp counts two", "\357\273\277[S]\nA=\360\237\230\200\n"sv, "S", "A", "d", 256, 2, "?\?\000"sv},
    {"utf8 bom bad bytes", "\357\273\277[S]\nA=\377\342\202x\340\200\200\n"sv, "S", "A", "d", 256, 5, "?\?x?\?\000"sv},
    {"utf8 bom names fold only A to Z", "\357\273\277[\303\251]\nK=1\n"sv, "\311", "K", "d", 256, 1, "d\000"sv},
    {"utf8 bytes without bom pass through", "[S]\nA=caf\303\251\n"sv, "S", "A", "d", 256, 5, "caf\303\251\000"sv},
    {"utf16le bom", "\377\376[\000S\000]\000\r\000\n\000A\000=\000c\000a\000f\000\351\000\037\004\r\000\n\000"sv, "S", "A", "d", 256, 5, "caf\351?\000"sv},
    {"utf16be bom", "\376\377\000[\000S\000]\000\r\000\n\000A\000=\000c\000a\000f\000\351\000\r\000\n"sv, "S", "A", "d", 256, 4, "caf\351\000"sv},
    {"utf16 without bom is 1252", "[\000S\000]\000\n\000A\000=\0001\000\n\000"sv, "S", "A", "d", 256, 1, "d\000"sv},
    {"bom only file", "\357\273\277"sv, "S", "A", "d", 256, 1, "d\000"sv},
    {"bom not at start", " \357\273\277[S]\nA=1\n"sv, "S", "A", "d", 256, 1, "d\000"sv},
};

// Cutting to the caller's buffer size and the count returned.
const ReadCase kSizes[] = {
    {"value size 256", kDigits, "S", "Long", "d", 256, 10, "0123456789\000"sv},
    {"value size 11", kDigits, "S", "Long", "d", 11, 10, "0123456789\000"sv},
    {"value size 10", kDigits, "S", "Long", "d", 10, 9, "012345678\000"sv},
    {"value size 5", kDigits, "S", "Long", "d", 5, 4, "0123\000"sv},
    {"value size 2", kDigits, "S", "Long", "d", 2, 1, "0\000"sv},
    {"value size 1", kDigits, "S", "Long", "d", 1, 0, "\000"sv},
    {"value size 0", kDigits, "S", "Long", "d", 0, 0, ""sv},
    {"quoted value size 13", kDigits, "S", "Q", "d", 13, 10, "0123456789\000"sv},
    {"quoted value size 12", kDigits, "S", "Q", "d", 12, 10, "0123456789\000"sv},
    {"quoted value size 11", kDigits, "S", "Q", "d", 11, 9, "012345678\000"sv},
    {"quoted value size 10", kDigits, "S", "Q", "d", 10, 9, "012345678\000"sv},
    {"quoted value size 5", kDigits, "S", "Q", "d", 5, 4, "0123\000"sv},
    {"default size 5", kDigits, "S", "X", "abcdef", 5, 4, "abcd\000"sv},
    {"default size 1", kDigits, "S", "X", "abcdef", 1, 0, "\000"sv},
    {"quoted default size 5", kDigits, "S", "X", "\"abcd\"", 5, 3, "abc\000"sv},
    {"quoted default size 6", kDigits, "S", "X", "\"abcd\"", 6, 4, "abcd\000"sv},
    {"key list size 256", kTwoKeys, "S", nullptr, "dflt", 256, 7, "Long\000E\000\000"sv},
    {"key list size 9", kTwoKeys, "S", nullptr, "dflt", 9, 7, "Long\000E\000\000"sv},
    {"key list size 8", kTwoKeys, "S", nullptr, "dflt", 8, 6, "Long\000E\000"sv},
    {"key list size 7", kTwoKeys, "S", nullptr, "dflt", 7, 5, "Long\000\000"sv},
    {"key list size 5", kTwoKeys, "S", nullptr, "dflt", 5, 3, "Lon\000"sv},
    {"key list size 3", kTwoKeys, "S", nullptr, "dflt", 3, 1, "L\000"sv},
    {"key list size 1", kTwoKeys, "S", nullptr, "dflt", 1, 0, "\000"sv},
    {"key list size 2 gives default", kTwoKeys, "S", nullptr, "dflt", 2, 1, "d\000"sv},
    {"section list size 256", kTwoSections, nullptr, nullptr, "dflt", 256, 4, "S\000T\000\000"sv},
    {"section list size 6", kTwoSections, nullptr, nullptr, "dflt", 6, 4, "S\000T\000\000"sv},
    {"section list size 5", kTwoSections, nullptr, nullptr, "dflt", 5, 3, "S\000T\000"sv},
    {"section list size 4", kTwoSections, nullptr, nullptr, "dflt", 4, 2, "S\000\000"sv},
    {"section list size 2", kTwoSections, nullptr, nullptr, "dflt", 2, 0, "\000"sv},
    {"section list size 1", kTwoSections, nullptr, nullptr, "dflt", 1, 0, "\000"sv},
};

// Lists of section names (no section) and key names (no key).
const ReadCase kLists[] = {
    {"sections leave out unnamed ones", "top=1\n[S]\n[ ]\nB=1\n[]\n[T] x\n"sv, nullptr, nullptr, nullptr, 256, 4, "S\000T\000\000"sv},
    {"sections include duplicates", "[S]\n[s]\n[S]\n"sv, nullptr, nullptr, nullptr, 256, 6, "S\000s\000S\000\000"sv},
    {"sections with key given", kOneKey, nullptr, "A", "d", 256, 2, "S\000\000"sv},
    {"sections of missing file", std::nullopt, nullptr, nullptr, "d", 256, 0, "\000"sv},
    {"keys leave out semicolon and no equals lines", "[S]\nA=1\n;B=2\nflag\n#C=3\nD=\n"sv, "S", nullptr, nullptr, 256, 7, "A\000#C\000D\000\000"sv},
    {"keys include duplicates", "[S]\nA=1\na=2\n"sv, "S", nullptr, nullptr, 256, 4, "A\000a\000\000"sv},
    {"keys with empty name in the middle", "[S]\nA=1\n=x\nB=2\n"sv, "S", nullptr, nullptr, 256, 5, "A\000\000B\000\000"sv},
    {"keys with empty name first give default", "[S]\n=x\nA=1\n"sv, "S", nullptr, "d", 256, 1, "d\000"sv},
    {"keys of empty section give default", "[S]\n[T]\nA=1\n"sv, "S", nullptr, "d", 256, 1, "d\000"sv},
    {"keys of empty section null default", "[S]\n[T]\nA=1\n"sv, "S", nullptr, nullptr, 256, 0, "\000"sv},
    {"keys of missing section", kOneKey, "T", nullptr, "d", 256, 1, "d\000"sv},
    {"keys section name taken as given", kOneKey, " S", nullptr, "d", 256, 1, "d\000"sv},
    {"keys section name case folds", kOneKey, "s", nullptr, "d", 256, 2, "A\000\000"sv},
    {"keys default keeps trailing spaces", std::nullopt, "S", nullptr, "\"d\"  ", 256, 5, "\"d\"  \000"sv},
    {"keys default loses quotes", std::nullopt, "S", nullptr, "\"d\"", 256, 1, "d\000"sv},
    {"keys of unnamed part", "top=1\n[S]\nA=1\n"sv, "", nullptr, "d", 256, 4, "top\000\000"sv},
    {"keys of first duplicate section only", "[S]\nA=1\n[s]\nB=2\n"sv, "S", nullptr, "d", 256, 2, "A\000\000"sv},
};

// How the Windows-style file name is found on disk.
const ReadCase kPaths[] = {
    {"missing file", std::nullopt, "S", "A", "d", 256, 1, "d\000"sv},
    {"missing folder", std::nullopt, "S", "A", "d", 256, 1, "d\000"sv, "NoSuchDir\\kelvo.ini"},
    {"folder and file found whatever the case", kOneKey, "S", "A", "d", 256, 1, "1\000"sv, "sampfuncs\\KELVO.INI"},
    {"forward slashes", kOneKey, "S", "A", "d", 256, 1, "1\000"sv, "SAMPFUNCS/kelvo.ini"},
    {"dot and dot dot", kOneKey, "S", "A", "d", 256, 1, "1\000"sv, ".\\SAMPFUNCS\\..\\SAMPFUNCS\\kelvo.ini"},
    {"doubled backslash", kOneKey, "S", "A", "d", 256, 1, "1\000"sv, "SAMPFUNCS\\\\kelvo.ini"},
    {"trailing dot and space dropped", kOneKey, "S", "A", "d", 256, 1, "1\000"sv, "SAMPFUNCS\\kelvo.ini. "},
    {"nested folder", kOneKey, "S", "A", "d", 256, 1, "1\000"sv, "SAMPFUNCS\\cfg\\kelvo.ini", "SAMPFUNCS\\cfg\\kelvo.ini"},
};

// Writing a value to a key that is already there; the whole file is written again.
const WriteCase kReplace[] = {
    {"lf file rewritten with crlf", "[S]\nA=1\nB=2\n"sv, "S", "A", "9", "[S]\r\nA=9\r\nB=2\r\n"sv, true},
    {"crlf file", "[S]\r\nA=1\r\nB=2\r\n"sv, "S", "A", "9", "[S]\r\nA=9\r\nB=2\r\n"sv, true},
    {"lone cr file", "[S]\rA=1\rB=2"sv, "S", "A", "9", "[S]\r\nA=9\r\nB=2\r\n"sv, true},
    {"file without final newline", "[S]\nA=1"sv, "S", "A", "9", "[S]\r\nA=9\r\n"sv, true},
    {"blanks around equals dropped everywhere", "[S]\n  A  =  1  \n B = 2 \n"sv, "S", "A", "9", "[S]\r\nA=9\r\nB=2\r\n"sv, true},
    {"comments kept junk and blank lines dropped", "; head\n[S] ; c\n; c2\nA=1 ; c3\n# c4\n\n\nB=2 ; c5\n\n[T]  junk\n  flag  \nC=3\n"sv, "S", "A", "x", "; head\r\n[S]\r\n; c2\r\nA=x\r\n# c4\r\nB=2 ; c5\r\n[T]\r\nflag\r\nC=3\r\n"sv, true},
    {"same value leaves file untouched", "[S]\nA = 1\n"sv, "S", "A", "1", "[S]\nA = 1\n"sv, true},
    {"leading blank of new value ignored", kOneKey, "S", "A", " 1", kOneKey, true},
    {"trailing blank of new value kept", kOneKey, "S", "A", "1 ", "[S]\r\nA=1 \r\n"sv, true},
    {"stored quotes make it a change", "[S]\nA=\"1\"\n"sv, "S", "A", "1", "[S]\r\nA=1\r\n"sv, true},
    {"value case makes it a change", "[S]\nA=abc\n"sv, "S", "A", "ABC", "[S]\r\nA=ABC\r\n"sv, true},
    {"key keeps its spelling", "[S]\nabc=1\n"sv, "S", "ABC", "v", "[S]\r\nabc=v\r\n"sv, true},
    {"section keeps its spelling", "[sec]\nabc=1\n"sv, "SEC", "new", "v", "[sec]\r\nabc=1\r\nnew=v\r\n"sv, true},
    {"callers blanks ignored when matching", kOneKey, "\tS\t", " A ", "v", "[S]\r\nA=v\r\n"sv, true},
    {"line without equals gets a value", "[S]\nflag\n"sv, "S", "flag", "1", "[S]\r\nflag=1\r\n"sv, true},
    {"empty value on line without equals", "[S]\nflag\n"sv, "S", "flag", "", "[S]\r\nflag=\r\n"sv, true},
    {"first of duplicate keys replaced", "[S]\nA=1\nA=2\n"sv, "S", "A", "x", "[S]\r\nA=x\r\nA=2\r\n"sv, true},
    {"first duplicate section gets the key", "[S]\nA=1\n[s]\nB=2\n"sv, "S", "B", "x", "[S]\r\nA=1\r\nB=x\r\n[s]\r\nB=2\r\n"sv, true},
    {"value keeps trailing blanks", kOneKey, "S", "A", "  x y  ", "[S]\r\nA=x y  \r\n"sv, true},
    {"value quotes written as given", kOneKey, "S", "A", "\"q\"", "[S]\r\nA=\"q\"\r\n"sv, true},
    {"empty value", kOneKey, "S", "A", "", "[S]\r\nA=\r\n"sv, true},
    {"semicolon line replaced by name", "[S]\n;c=1\nA=1\n"sv, "S", ";c", "x", "[S]\r\n;c=x\r\nA=1\r\n"sv, true},
};

// Adding keys and sections, and what else changes when the file is written again.
const WriteCase kAdd[] = {
    {"new key after last line of its section", "[S]\nA=1\n; about T\n\n[T]\nB=2\n"sv, "S", "N", "v", "[S]\r\nA=1\r\n; about T\r\nN=v\r\n[T]\r\nB=2\r\n"sv, true},
    {"new key in last section", "[S]\nA=1\n\n\n"sv, "S", "N", "v", "[S]\r\nA=1\r\nN=v\r\n"sv, true},
    {"new key in empty section", "[S]\n[T]\nB=2\n"sv, "S", "N", "v", "[S]\r\nN=v\r\n[T]\r\nB=2\r\n"sv, true},
    {"new section at end without blank line", "[S]\nA=1\n\n"sv, "T", "N", "v", "[S]\r\nA=1\r\n[T]\r\nN=v\r\n"sv, true},
    {"new section file without final newline", "[S]\nA=1"sv, "T", "N", "v", "[S]\r\nA=1\r\n[T]\r\nN=v\r\n"sv, true},
    {"new section in empty file", ""sv, "T", "N", "v", "[T]\r\nN=v\r\n"sv, true},
    {"new section in blank file", "  \n\t\n"sv, "T", "N", "v", "[T]\r\nN=v\r\n"sv, true},
    {"section empty goes to the top", kOneKey, "", "N", "v", "N=v\r\n[S]\r\nA=1\r\n"sv, true},
    {"section empty after lines before first header", "x=1\n[S]\nA=1\n"sv, "", "N", "v", "x=1\r\nN=v\r\n[S]\r\nA=1\r\n"sv, true},
    {"new names keep trailing blanks", "[S]\n"sv, "  T  ", "  K  ", "v", "[S]\r\n[T  ]\r\nK  =v\r\n"sv, true},
    {"new key with brackets and equals", "[S]\n"sv, "a]b", "k=[x]", "v", "[S]\r\n[a]b]\r\nk=[x]=v\r\n"sv, true},
    {"creates the file", std::nullopt, "S", "A", "1", "[S]\r\nA=1\r\n"sv, true},
    {"creates the file with empty value", std::nullopt, "S", "A", "", "[S]\r\nA=\r\n"sv, true},
    {"repeated empty key names dropped", "[S]\n=x\n=y\n\n = z\nA=1\n=w\n"sv, "S", "Q", "v", "[S]\r\n=x\r\nA=1\r\n=w\r\nQ=v\r\n"sv, true},
    {"nul line written as empty line", "[S]\nA=ab\000cd\n\000[T]\nC=3\n"sv, "S", "B", "x", "[S]\r\nA=ab\r\n\r\nC=3\r\nB=x\r\n"sv, true},
    {"blank header vanishes", "[S]\nA=1\n[ ]\nB=2\n"sv, "S", "Q", "v", "[S]\r\nA=1\r\nQ=v\r\nB=2\r\n"sv, true},
    {"header without bracket kept as a line", "[S]\n[T\nA=1\n"sv, "S", "A", "x", "[S]\r\n[T\r\nA=x\r\n"sv, true},
};

// Deleting keys (no value) and sections (no key).
const WriteCase kDelete[] = {
    {"delete key", "[S]\nA=1\nB=2\n"sv, "S", "A", nullptr, "[S]\r\nB=2\r\n"sv, true},
    {"delete last key leaves header", kOneKey, "S", "A", nullptr, "[S]\r\n"sv, true},
    {"delete missing key leaves file untouched", kOneKey, "S", "Z", nullptr, kOneKey, true},
    {"delete key of missing section leaves file untouched", kOneKey, "T", "A", nullptr, kOneKey, true},
    {"delete first of duplicate keys", "[S]\nA=1\nA=2\n"sv, "S", "A", nullptr, "[S]\r\nA=2\r\n"sv, true},
    {"delete searches later sections of that name", "[S]\nA=1\n[T]\nB=0\n[s]\nB=2\n"sv, "S", "B", nullptr, "[S]\r\nA=1\r\n[T]\r\nB=0\r\n[s]\r\n"sv, true},
    {"delete line without equals", "[S]\nflag\nA=1\n"sv, "S", "flag", nullptr, "[S]\r\nA=1\r\n"sv, true},
    {"delete semicolon line", "[S]\n;c=1\nA=1\n"sv, "S", ";c", nullptr, "[S]\r\nA=1\r\n"sv, true},
    {"delete key name taken as given", kOneKey, "S", " A", nullptr, kOneKey, true},
    {"delete key section name taken as given", kOneKey, "S ", "A", nullptr, kOneKey, true},
    {"delete key name case folds", kOneKey, "s", "a", nullptr, "[S]\r\n"sv, true},
    {"delete section", "[S]\nA=1\n\n[T]\nB=2\n\n[U]\nC=3\n"sv, "T", nullptr, nullptr, "[S]\r\nA=1\r\n[U]\r\nC=3\r\n"sv, true},
    {"delete section value ignored", "[S]\nA=1\n[T]\nB=2\n"sv, "T", nullptr, "x", "[S]\r\nA=1\r\n"sv, true},
    {"delete first duplicate section only", "[S]\nA=1\n[T]\n[s]\nB=2\n"sv, "S", nullptr, nullptr, "[T]\r\n[s]\r\nB=2\r\n"sv, true},
    {"delete only section empties file", kOneKey, "S", nullptr, nullptr, ""sv, true},
    {"delete unnamed part", "x=1\n; c\n[S]\nA=1\n"sv, "", nullptr, nullptr, "[S]\r\nA=1\r\n"sv, true},
    {"delete missing section leaves file untouched", kOneKey, "T", nullptr, nullptr, kOneKey, true},
    {"delete section name taken as given", kOneKey, " S", nullptr, nullptr, kOneKey, true},
    {"delete key in missing file", std::nullopt, "S", "A", nullptr, std::nullopt, true},
    {"delete section in missing file", std::nullopt, "S", nullptr, nullptr, std::nullopt, true},
    {"delete unnamed part in missing file", std::nullopt, "", nullptr, nullptr, std::nullopt, true},
};

// The file keeps its encoding when it is written again.
const WriteCase kEncodings[] = {
    {"utf8 bom kept and value converted", "\357\273\277[S]\nA=caf\303\251\n"sv, "S", "B", "\351\200", "\357\273\277[S]\r\nA=caf\303\251\r\nB=\303\251\342\202\254\r\n"sv, true},
    {"utf8 bad bytes written as replacement", "\357\273\277[S]\nA=\377\342\202x\n"sv, "S", "B", "x", "\357\273\277[S]\r\nA=\357\277\275\357\277\275x\r\nB=x\r\n"sv, true},
    {"utf8 bom same value untouched", "\357\273\277[S]\nA=1\n"sv, "S", "A", "1", "\357\273\277[S]\nA=1\n"sv, true},
    {"utf8 bom only file", "\357\273\277"sv, "S", "B", "x", "\357\273\277[S]\r\nB=x\r\n"sv, true},
    {"utf16le kept", "\377\376[\000S\000]\000\n\000A\000=\000c\000a\000f\000\351\000\037\004\n\000"sv, "S", "B", "\351\200", "\377\376[\000S\000]\000\r\000\n\000A\000=\000c\000a\000f\000\351\000\037\004\r\000\n\000B\000=\000\351\000\254 \r\000\n\000"sv, true},
    {"utf16be kept", "\376\377\000[\000S\000]\000\n\000A\000=\0001\000\n"sv, "S", "B", "\351", "\376\377\000[\000S\000]\000\r\000\n\000A\000=\0001\000\r\000\n\000B\000=\000\351\000\r\000\n"sv, true},
    {"1252 bytes kept", "[S]\nA=\201\215\200\377\n"sv, "S", "B", "\351\201", "[S]\r\nA=\201\215\200\377\r\nB=\351\201\r\n"sv, true},
    {"utf8 without bom kept byte for byte", "[S]\nA=caf\303\251\n"sv, "S", "B", "x", "[S]\r\nA=caf\303\251\r\nB=x\r\n"sv, true},
};

// Writes that are refused leave the file as it was.
const WriteCase kRefused[] = {
    {"no section", kOneKey, nullptr, "A", "v", kOneKey, false},
    {"no section no key", kOneKey, nullptr, nullptr, nullptr, kOneKey, false},
    {"missing folder", std::nullopt, "S", "A", "1", std::nullopt, false, 0644, "NoSuchDir\\kelvo.ini"},
    {"missing folder delete", std::nullopt, "S", "A", nullptr, std::nullopt, false, 0644, "NoSuchDir\\kelvo.ini"},
    {"read only file", kOneKey, "S", "A", "2", kOneKey, false, 0444},
    {"read only file same value", kOneKey, "S", "A", "1", kOneKey, false, 0444},
    {"read only file delete missing key", kOneKey, "S", "Z", nullptr, kOneKey, false, 0444},
    {"read only file delete section", kOneKey, "S", nullptr, nullptr, kOneKey, false, 0444},
    {"owner read only file", kOneKey, "S", "B", "1", kOneKey, false, 0400},
    {"owner write bit is enough", kOneKey, "S", "B", "1", "[S]\r\nA=1\r\nB=1\r\n"sv, true, 0600},
};
// ---------------------------------------------------------------- bytes around names and values

// Every control byte (0x01-0x1F, 0x7F) and every byte from 0x80 up, settled one by one at the
// start and at the end of section names, keys and values (tools/profile_probe.sh). They fall
// into three classes: blanks are trimmed as spaces are, CR and LF end the line, and every
// other byte is kept as a letter would be.
enum ByteClass : unsigned { kKept = 1, kBlank = 2, kLineEnd = 4, kAnyByte = 7 };

unsigned classOf(unsigned char byte) {
    if (byte == '\t' || byte == '\v' || byte == '\f' || byte == 0x1A) return kBlank;
    if (byte == '\n' || byte == '\r') return kLineEnd;
    return kKept;
}

std::vector<unsigned char> settledBytes() {
    std::vector<unsigned char> bytes;
    for (int c = 0x01; c <= 0xFF; ++c)
        if (c < 0x20 || c >= 0x7F) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

// A row holds for each byte of its classes, put where the row has '~': in the file, in the
// call's texts and in what the host gave.
struct ByteCase {
    const char* name;
    unsigned classes;
    bool write;
    std::string_view file;
    const char* section;
    const char* key;
    const char* text;           // default for a read, value for a write
    std::string_view expected;  // a read: the buffer, the count being one less; a write: the file
};

const ByteCase kBytes[] = {
    {"kept at line start in the file, read", kKept, false, "~[S]\nK=v\n"sv, "S", "K", "d", "d\000"sv},
    {"blank or line end at line start in the file, read", kBlank|kLineEnd, false, "~[S]\nK=v\n"sv, "S", "K", "d", "v\000"sv},
    {"kept at line start in the file, section list", kKept, false, "~[S]\nK=v\n"sv, nullptr, nullptr, "d", "\000"sv},
    {"blank or line end at line start in the file, section list", kBlank|kLineEnd, false, "~[S]\nK=v\n"sv, nullptr, nullptr, "d", "S\000\000"sv},
    {"kept at line start in the file, key list", kKept, false, "~[S]\nK=v\n"sv, "S", nullptr, "d", "d\000"sv},
    {"blank or line end at line start in the file, key list", kBlank|kLineEnd, false, "~[S]\nK=v\n"sv, "S", nullptr, "d", "K\000\000"sv},
    {"kept at line start in the file, rewritten", kKept, true, "~[S]\nK=v\n"sv, "X", "Z", "1", "~[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"blank or line end at line start in the file, rewritten", kBlank|kLineEnd, true, "~[S]\nK=v\n"sv, "X", "Z", "1", "[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"kept or line end at section start in the file, read", kKept|kLineEnd, false, "[~S]\nK=v\n"sv, "S", "K", "d", "d\000"sv},
    {"blank at section start in the file, read", kBlank, false, "[~S]\nK=v\n"sv, "S", "K", "d", "v\000"sv},
    {"kept at section start in the file, section list", kKept, false, "[~S]\nK=v\n"sv, nullptr, nullptr, "d", "~S\000\000"sv},
    {"blank at section start in the file, section list", kBlank, false, "[~S]\nK=v\n"sv, nullptr, nullptr, "d", "S\000\000"sv},
    {"line end at section start in the file, section list", kLineEnd, false, "[~S]\nK=v\n"sv, nullptr, nullptr, "d", "\000"sv},
    {"kept or line end at section start in the file, key list", kKept|kLineEnd, false, "[~S]\nK=v\n"sv, "S", nullptr, "d", "d\000"sv},
    {"blank at section start in the file, key list", kBlank, false, "[~S]\nK=v\n"sv, "S", nullptr, "d", "K\000\000"sv},
    {"kept at section start in the file, rewritten", kKept, true, "[~S]\nK=v\n"sv, "X", "Z", "1", "[~S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"blank at section start in the file, rewritten", kBlank, true, "[~S]\nK=v\n"sv, "X", "Z", "1", "[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"line end at section start in the file, rewritten", kLineEnd, true, "[~S]\nK=v\n"sv, "X", "Z", "1", "[\r\nS]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"kept or line end at section end in the file, read", kKept|kLineEnd, false, "[S~]\nK=v\n"sv, "S", "K", "d", "d\000"sv},
    {"blank at section end in the file, read", kBlank, false, "[S~]\nK=v\n"sv, "S", "K", "d", "v\000"sv},
    {"kept at section end in the file, section list", kKept, false, "[S~]\nK=v\n"sv, nullptr, nullptr, "d", "S~\000\000"sv},
    {"blank at section end in the file, section list", kBlank, false, "[S~]\nK=v\n"sv, nullptr, nullptr, "d", "S\000\000"sv},
    {"line end at section end in the file, section list", kLineEnd, false, "[S~]\nK=v\n"sv, nullptr, nullptr, "d", "\000"sv},
    {"kept or line end at section end in the file, key list", kKept|kLineEnd, false, "[S~]\nK=v\n"sv, "S", nullptr, "d", "d\000"sv},
    {"blank at section end in the file, key list", kBlank, false, "[S~]\nK=v\n"sv, "S", nullptr, "d", "K\000\000"sv},
    {"kept at section end in the file, rewritten", kKept, true, "[S~]\nK=v\n"sv, "X", "Z", "1", "[S~]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"blank at section end in the file, rewritten", kBlank, true, "[S~]\nK=v\n"sv, "X", "Z", "1", "[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"line end at section end in the file, rewritten", kLineEnd, true, "[S~]\nK=v\n"sv, "X", "Z", "1", "[S\r\n]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"kept at key start in the file, read", kKept, false, "[S]\n~K=v\n"sv, "S", "K", "d", "d\000"sv},
    {"blank or line end at key start in the file, read", kBlank|kLineEnd, false, "[S]\n~K=v\n"sv, "S", "K", "d", "v\000"sv},
    {"any byte at key start in the file, section list", kAnyByte, false, "[S]\n~K=v\n"sv, nullptr, nullptr, "d", "S\000\000"sv},
    {"kept at key start in the file, key list", kKept, false, "[S]\n~K=v\n"sv, "S", nullptr, "d", "~K\000\000"sv},
    {"blank or line end at key start in the file, key list", kBlank|kLineEnd, false, "[S]\n~K=v\n"sv, "S", nullptr, "d", "K\000\000"sv},
    {"kept at key start in the file, rewritten", kKept, true, "[S]\n~K=v\n"sv, "X", "Z", "1", "[S]\r\n~K=v\r\n[X]\r\nZ=1\r\n"sv},
    {"blank or line end at key start in the file, rewritten", kBlank|kLineEnd, true, "[S]\n~K=v\n"sv, "X", "Z", "1", "[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"kept or line end at key end in the file, read", kKept|kLineEnd, false, "[S]\nK~=v\n"sv, "S", "K", "d", "d\000"sv},
    {"blank at key end in the file, read", kBlank, false, "[S]\nK~=v\n"sv, "S", "K", "d", "v\000"sv},
    {"any byte at key end in the file, section list", kAnyByte, false, "[S]\nK~=v\n"sv, nullptr, nullptr, "d", "S\000\000"sv},
    {"kept at key end in the file, key list", kKept, false, "[S]\nK~=v\n"sv, "S", nullptr, "d", "K~\000\000"sv},
    {"blank at key end in the file, key list", kBlank, false, "[S]\nK~=v\n"sv, "S", nullptr, "d", "K\000\000"sv},
    {"line end at key end in the file, key list", kLineEnd, false, "[S]\nK~=v\n"sv, "S", nullptr, "d", "d\000"sv},
    {"kept at key end in the file, rewritten", kKept, true, "[S]\nK~=v\n"sv, "X", "Z", "1", "[S]\r\nK~=v\r\n[X]\r\nZ=1\r\n"sv},
    {"blank at key end in the file, rewritten", kBlank, true, "[S]\nK~=v\n"sv, "X", "Z", "1", "[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"line end at key end in the file, rewritten", kLineEnd, true, "[S]\nK~=v\n"sv, "X", "Z", "1", "[S]\r\nK\r\n=v\r\n[X]\r\nZ=1\r\n"sv},
    {"kept at value start in the file, read", kKept, false, "[S]\nK=~v\n"sv, "S", "K", "d", "~v\000"sv},
    {"blank at value start in the file, read", kBlank, false, "[S]\nK=~v\n"sv, "S", "K", "d", "v\000"sv},
    {"line end at value start in the file, read", kLineEnd, false, "[S]\nK=~v\n"sv, "S", "K", "d", "\000"sv},
    {"any byte at value start in the file, section list", kAnyByte, false, "[S]\nK=~v\n"sv, nullptr, nullptr, "d", "S\000\000"sv},
    {"any byte at value start in the file, key list", kAnyByte, false, "[S]\nK=~v\n"sv, "S", nullptr, "d", "K\000\000"sv},
    {"kept at value start in the file, rewritten", kKept, true, "[S]\nK=~v\n"sv, "X", "Z", "1", "[S]\r\nK=~v\r\n[X]\r\nZ=1\r\n"sv},
    {"blank at value start in the file, rewritten", kBlank, true, "[S]\nK=~v\n"sv, "X", "Z", "1", "[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"line end at value start in the file, rewritten", kLineEnd, true, "[S]\nK=~v\n"sv, "X", "Z", "1", "[S]\r\nK=\r\nv\r\n[X]\r\nZ=1\r\n"sv},
    {"kept at value end in the file, read", kKept, false, "[S]\nK=v~\n"sv, "S", "K", "d", "v~\000"sv},
    {"blank or line end at value end in the file, read", kBlank|kLineEnd, false, "[S]\nK=v~\n"sv, "S", "K", "d", "v\000"sv},
    {"any byte at value end in the file, section list", kAnyByte, false, "[S]\nK=v~\n"sv, nullptr, nullptr, "d", "S\000\000"sv},
    {"any byte at value end in the file, key list", kAnyByte, false, "[S]\nK=v~\n"sv, "S", nullptr, "d", "K\000\000"sv},
    {"kept at value end in the file, rewritten", kKept, true, "[S]\nK=v~\n"sv, "X", "Z", "1", "[S]\r\nK=v~\r\n[X]\r\nZ=1\r\n"sv},
    {"blank or line end at value end in the file, rewritten", kBlank|kLineEnd, true, "[S]\nK=v~\n"sv, "X", "Z", "1", "[S]\r\nK=v\r\n[X]\r\nZ=1\r\n"sv},
    {"kept at the read's section start", kKept, false, "[S]\nK=v\n"sv, "~S", "K", "d", "d\000"sv},
    {"blank or line end at the read's section start", kBlank|kLineEnd, false, "[S]\nK=v\n"sv, "~S", "K", "d", "v\000"sv},
    {"kept at the read's section end", kKept, false, "[S]\nK=v\n"sv, "S~", "K", "d", "d\000"sv},
    {"blank or line end at the read's section end", kBlank|kLineEnd, false, "[S]\nK=v\n"sv, "S~", "K", "d", "v\000"sv},
    {"any byte at the key list's section start", kAnyByte, false, "[S]\nK=v\n"sv, "~S", nullptr, "d", "d\000"sv},
    {"any byte at the key list's section end", kAnyByte, false, "[S]\nK=v\n"sv, "S~", nullptr, "d", "d\000"sv},
    {"kept at the read's key start", kKept, false, "[S]\nK=v\n"sv, "S", "~K", "d", "d\000"sv},
    {"blank or line end at the read's key start", kBlank|kLineEnd, false, "[S]\nK=v\n"sv, "S", "~K", "d", "v\000"sv},
    {"kept at the read's key end", kKept, false, "[S]\nK=v\n"sv, "S", "K~", "d", "d\000"sv},
    {"blank or line end at the read's key end", kBlank|kLineEnd, false, "[S]\nK=v\n"sv, "S", "K~", "d", "v\000"sv},
    {"any byte at the read's default start", kAnyByte, false, "[S]\nK=v\n"sv, "S", "Q", "~d", "~d\000"sv},
    {"any byte at the read's default end", kAnyByte, false, "[S]\nK=v\n"sv, "S", "Q", "d~", "d~\000"sv},
    {"kept at the write's section start", kKept, true, "[S]\nK=v\n"sv, "~S", "K", "2", "[S]\r\nK=v\r\n[~S]\r\nK=2\r\n"sv},
    {"blank or line end at the write's section start", kBlank|kLineEnd, true, "[S]\nK=v\n"sv, "~S", "K", "2", "[S]\r\nK=2\r\n"sv},
    {"kept at the write's section end", kKept, true, "[S]\nK=v\n"sv, "S~", "K", "2", "[S]\r\nK=v\r\n[S~]\r\nK=2\r\n"sv},
    {"blank or line end at the write's section end", kBlank|kLineEnd, true, "[S]\nK=v\n"sv, "S~", "K", "2", "[S]\r\nK=2\r\n"sv},
    {"kept at the write's key start", kKept, true, "[S]\nK=v\n"sv, "S", "~K", "2", "[S]\r\nK=v\r\n~K=2\r\n"sv},
    {"blank or line end at the write's key start", kBlank|kLineEnd, true, "[S]\nK=v\n"sv, "S", "~K", "2", "[S]\r\nK=2\r\n"sv},
    {"kept at the write's key end", kKept, true, "[S]\nK=v\n"sv, "S", "K~", "2", "[S]\r\nK=v\r\nK~=2\r\n"sv},
    {"blank or line end at the write's key end", kBlank|kLineEnd, true, "[S]\nK=v\n"sv, "S", "K~", "2", "[S]\r\nK=2\r\n"sv},
    {"kept at the write's value start", kKept, true, "[S]\nK=v\n"sv, "S", "K", "~2", "[S]\r\nK=~2\r\n"sv},
    {"blank or line end at the write's value start", kBlank|kLineEnd, true, "[S]\nK=v\n"sv, "S", "K", "~2", "[S]\r\nK=2\r\n"sv},
    {"any byte at the write's value end", kAnyByte, true, "[S]\nK=v\n"sv, "S", "K", "2~", "[S]\r\nK=2~\r\n"sv},
    {"kept at the write's new section start", kKept, true, "[S]\nK=v\n"sv, "~T", "N", "2", "[S]\r\nK=v\r\n[~T]\r\nN=2\r\n"sv},
    {"blank or line end at the write's new section start", kBlank|kLineEnd, true, "[S]\nK=v\n"sv, "~T", "N", "2", "[S]\r\nK=v\r\n[T]\r\nN=2\r\n"sv},
    {"any byte at the write's new section end", kAnyByte, true, "[S]\nK=v\n"sv, "T~", "N", "2", "[S]\r\nK=v\r\n[T~]\r\nN=2\r\n"sv},
    {"any byte at the write's delete key end", kAnyByte, true, "[S]\nK=v\n"sv, "S", "K~", nullptr, "[S]\nK=v\n"sv},
    {"any byte at the write's delete section end", kAnyByte, true, "[S]\nK=v\n"sv, "S~", nullptr, nullptr, "[S]\nK=v\n"sv},
};

// ---------------------------------------------------------------- scenarios

struct Step {
    bool write;
    const char* section;
    const char* key;
    const char* text;  // default for a read, value for a write
    uint32_t size;
    uint32_t ret;
    std::string_view buffer;
};

Step get(const char* section, const char* key, const char* def, uint32_t size, uint32_t ret,
         std::string_view buffer) {
    return Step{false, section, key, def, size, ret, buffer};
}

Step put(const char* section, const char* key, const char* value, bool ok) {
    return Step{true, section, key, value, 0, ok ? 1u : 0u, {}};
}

struct Scenario {
    const char* name;
    std::optional<std::string_view> before;
    std::vector<Step> steps;
    std::optional<std::string_view> after;
};

// Several calls on one file, the way the plugin uses it.
const Scenario kScenarios[] = {
    {"build a config from nothing",
     std::nullopt,
     {
          put("HUD", "Enabled", "1", true),
          put("HUD", "Scale", "1.25", true),
          put("Colors", "Text", "FFFFFFFF", true),
          put("hud", "enabled", "0", true),
          get(nullptr, nullptr, nullptr, 256, 11, "HUD\000Colors\000\000"sv),
          get("HUD", nullptr, nullptr, 256, 14, "Enabled\000Scale\000\000"sv),
          get("Hud", "Enabled", "1", 256, 1, "0\000"sv),
          get("Colors", "Text", "", 5, 4, "FFFF\000"sv),
     },
     "[HUD]\r\nEnabled=0\r\nScale=1.25\r\n[Colors]\r\nText=FFFFFFFF\r\n"sv},
    {"edit a hand written file",
     "; Kelvo HUD\n[HUD]\nenabled = 1 ; on/off\nscale=\"1.5\"\n\n[Colors]\ntext = 'FF00FF00'\n"sv,
     {
          get("HUD", "enabled", "0", 256, 10, "1 ; on/off\000"sv),
          get("HUD", "scale", "1", 256, 3, "1.5\000"sv),
          get("Colors", "text", "", 256, 8, "FF00FF00\000"sv),
          put("HUD", "scale", "2", true),
          put("Colors", "text", nullptr, true),
          put("Colors", "back", "80000000", true),
          get("Colors", nullptr, nullptr, 256, 5, "back\000\000"sv),
          get("HUD", "enabled", "0", 256, 10, "1 ; on/off\000"sv),
     },
     "; Kelvo HUD\r\n[HUD]\r\nenabled=1 ; on/off\r\nscale=2\r\n[Colors]\r\nback=80000000\r\n"sv},
    {"delete and add back",
     "[A]\nx=1\n[B]\ny=2\n"sv,
     {
          put("A", nullptr, nullptr, true),
          put("A", "x", "3", true),
          get(nullptr, nullptr, nullptr, 256, 4, "B\000A\000\000"sv),
          put("B", "y", nullptr, true),
          get("B", nullptr, "none", 256, 4, "none\000"sv),
          get("B", "y", "gone", 256, 4, "gone\000"sv),
     },
     "[B]\r\n[A]\r\nx=3\r\n"sv},
};

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

class ProfileRead : public InTempDir, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, GivesWhatTheHostGives) {
    const ReadCase& c = GetParam();
    if (c.file) writeFile(c.filePath, *c.file);
    Buffer buf(c.size);
    EXPECT_EQ(winapi::profileGetString(c.section, c.key, c.def, buf.bytes.data(), c.size, c.path),
              c.ret);
    EXPECT_EQ(buf.written(c.buffer.size()), c.buffer);
    EXPECT_EQ(buf.rest(c.buffer.size()), buf.untouched(c.buffer.size()))
        << "bytes past what the host writes were changed";
    if (c.file) {
        EXPECT_EQ(readFile(c.filePath), bytesOf(c.file)) << "reading changed the file";
    }
}

class ProfileWrite : public InTempDir, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, LeavesTheBytesTheHostLeaves) {
    const WriteCase& c = GetParam();
    fs::create_directory("SAMPFUNCS");
    if (c.before) writeFile(c.path, *c.before, c.mode);
    EXPECT_EQ(winapi::profileWriteString(c.section, c.key, c.value, c.path), c.ret);
    EXPECT_EQ(readFile(c.path), bytesOf(c.after));
    if (!c.before && !c.after) {
        EXPECT_EQ(filesBelow(dir()), 0u) << "a file was created";
    }
}

class ProfileScenario : public InTempDir, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ProfileScenario, EveryStepGivesWhatTheHostGives) {
    const Scenario& c = GetParam();
    fs::create_directory("SAMPFUNCS");
    if (c.before) writeFile(kPath, *c.before);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (s.write) {
            EXPECT_EQ(winapi::profileWriteString(s.section, s.key, s.text, kPath), s.ret != 0);
            continue;
        }
        Buffer buf(s.size);
        EXPECT_EQ(winapi::profileGetString(s.section, s.key, s.text, buf.bytes.data(), s.size, kPath),
                  s.ret);
        EXPECT_EQ(buf.written(s.buffer.size()), s.buffer);
        EXPECT_EQ(buf.rest(s.buffer.size()), buf.untouched(s.buffer.size()));
    }
    EXPECT_EQ(readFile(kPath), bytesOf(c.after));
}

class ProfileByte : public InTempDir, public ::testing::WithParamInterface<ByteCase> {};

std::string withByte(std::string_view text, unsigned char byte) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '~', static_cast<char>(byte));
    return out;
}

// The texts of a call with the byte put in; null stays null.
struct CallTexts {
    CallTexts(const ByteCase& c, unsigned char byte)
        : section(c.section ? withByte(c.section, byte) : std::optional<std::string>()),
          key(c.key ? withByte(c.key, byte) : std::optional<std::string>()),
          text(c.text ? withByte(c.text, byte) : std::optional<std::string>()) {}
    static const char* of(const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; }
    std::optional<std::string> section, key, text;
};

TEST_P(ProfileByte, EveryByteOfTheClassGivesWhatTheHostGives) {
    const ByteCase& c = GetParam();
    fs::create_directory("SAMPFUNCS");
    size_t tried = 0;
    for (unsigned char byte : settledBytes()) {
        if ((classOf(byte) & c.classes) == 0) continue;
        ++tried;
        SCOPED_TRACE("byte " + std::to_string(byte));
        const CallTexts call(c, byte);
        const std::string expected = withByte(c.expected, byte);
        writeFile(kPath, withByte(c.file, byte));
        if (c.write) {
            EXPECT_TRUE(winapi::profileWriteString(CallTexts::of(call.section), CallTexts::of(call.key),
                                                CallTexts::of(call.text), kPath));
            EXPECT_EQ(readFile(kPath), expected);
            continue;
        }
        Buffer buf(256);
        EXPECT_EQ(winapi::profileGetString(CallTexts::of(call.section), CallTexts::of(call.key),
                                        CallTexts::of(call.text), buf.bytes.data(), 256, kPath),
                  expected.size() - 1);
        EXPECT_EQ(buf.written(expected.size()), expected);
        EXPECT_EQ(buf.rest(expected.size()), buf.untouched(expected.size()));
    }
    EXPECT_GT(tried, 0u);
}

INSTANTIATE_TEST_SUITE_P(Matching, ProfileRead, ::testing::ValuesIn(kMatching), caseName<ReadCase>);
INSTANTIATE_TEST_SUITE_P(Values, ProfileRead, ::testing::ValuesIn(kValues), caseName<ReadCase>);
INSTANTIATE_TEST_SUITE_P(Sizes, ProfileRead, ::testing::ValuesIn(kSizes), caseName<ReadCase>);
INSTANTIATE_TEST_SUITE_P(Lists, ProfileRead, ::testing::ValuesIn(kLists), caseName<ReadCase>);
INSTANTIATE_TEST_SUITE_P(Paths, ProfileRead, ::testing::ValuesIn(kPaths), caseName<ReadCase>);
INSTANTIATE_TEST_SUITE_P(Replace, ProfileWrite, ::testing::ValuesIn(kReplace), caseName<WriteCase>);
INSTANTIATE_TEST_SUITE_P(Add, ProfileWrite, ::testing::ValuesIn(kAdd), caseName<WriteCase>);
INSTANTIATE_TEST_SUITE_P(Delete, ProfileWrite, ::testing::ValuesIn(kDelete), caseName<WriteCase>);
INSTANTIATE_TEST_SUITE_P(Encodings, ProfileWrite, ::testing::ValuesIn(kEncodings), caseName<WriteCase>);
INSTANTIATE_TEST_SUITE_P(Refused, ProfileWrite, ::testing::ValuesIn(kRefused), caseName<WriteCase>);
INSTANTIATE_TEST_SUITE_P(Scenarios, ProfileScenario, ::testing::ValuesIn(kScenarios),
                         caseName<Scenario>);
INSTANTIATE_TEST_SUITE_P(Bytes, ProfileByte, ::testing::ValuesIn(kBytes), caseName<ByteCase>);

// ---------------------------------------------------------------- the file model alone

// The same tables on the file model, bytes in and bytes out: the file handling around it
// adds nothing but the files. Cases about paths and permissions are the file handling's.
TEST(ProfileModel, ReadsGiveWhatTheHostGives) {
    size_t tried = 0;
    auto check = [&tried](const ReadCase& c) {
        if (c.path != kPath || c.filePath != kPath) return;
        ++tried;
        SCOPED_TRACE(c.name);
        Buffer buf(c.size);
        EXPECT_EQ(winapi::profile::readString(c.file, c.section, c.key, c.def, buf.bytes.data(), c.size), c.ret);
        EXPECT_EQ(buf.written(c.buffer.size()), c.buffer);
        EXPECT_EQ(buf.rest(c.buffer.size()), buf.untouched(c.buffer.size()));
    };
    for (const ReadCase& c : kMatching) check(c);
    for (const ReadCase& c : kValues) check(c);
    for (const ReadCase& c : kSizes) check(c);
    for (const ReadCase& c : kLists) check(c);
    for (const ReadCase& c : kPaths) check(c);
    EXPECT_GT(tried, 100u);
}

TEST(ProfileModel, WritesGiveTheBytesTheHostLeaves) {
    size_t tried = 0;
    auto check = [&tried](const WriteCase& c) {
        if (c.path != kPath || (c.mode & 0200) == 0) return;
        ++tried;
        SCOPED_TRACE(c.name);
        const winapi::profile::WriteResult result = winapi::profile::writeString(c.before, c.section, c.key, c.value);
        EXPECT_EQ(result.ok, c.ret);
        const std::optional<std::string> after = result.bytes ? result.bytes : bytesOf(c.before);
        EXPECT_EQ(after, bytesOf(c.after));
        if (c.before && c.after && *c.before == *c.after) {
            EXPECT_FALSE(result.bytes) << "a write that changes nothing gave bytes to write";
        }
    };
    for (const WriteCase& c : kReplace) check(c);
    for (const WriteCase& c : kAdd) check(c);
    for (const WriteCase& c : kDelete) check(c);
    for (const WriteCase& c : kEncodings) check(c);
    for (const WriteCase& c : kRefused) check(c);
    EXPECT_GT(tried, 50u);
}

// ---------------------------------------------------------------- single checks

using ProfileFile = InTempDir;

TEST_F(ProfileFile, LongValueComesBackWhole) {
    writeFile(kPath, "[S]\nA=" + std::string(3000, 'x') + "\n");
    Buffer buf(4096);
    EXPECT_EQ(winapi::profileGetString("S", "A", "d", buf.bytes.data(), 4096, kPath), 3000u);
    EXPECT_EQ(buf.written(3001), std::string(3000, 'x') + '\0');
    EXPECT_EQ(buf.rest(3001), buf.untouched(3001));
}

TEST_F(ProfileFile, NoBufferGivesZero) {
    writeFile(kPath, "[S]\nA=1\n");
    EXPECT_EQ(winapi::profileGetString("S", "A", "d", nullptr, 0, kPath), 0u);
}

// A write replaces the file whole: a new file in its place with the old
// one's permissions, and nothing left beside it.
TEST_F(ProfileFile, RewriteReplacesTheFileAndKeepsItsMode) {
    writeFile(kPath, "[S]\nA=1\n", 0640);
    struct stat before {};
    ASSERT_EQ(stat(onDisk(kPath).c_str(), &before), 0);
    ASSERT_TRUE(winapi::profileWriteString("S", "B", "2", kPath));
    struct stat after {};
    ASSERT_EQ(stat(onDisk(kPath).c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(kPath), "[S]\r\nA=1\r\nB=2\r\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("SAMPFUNCS")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kelvo.ini"});
}

// A write that cannot be completed (here the file size limit stands in for
// a full disk) leaves the old file as it was, the player's notes included.
TEST_F(ProfileFile, AFailedWriteLeavesTheOldFileWhole) {
    std::string notes;
    for (int i = 0; notes.size() < 20000; ++i) notes += "; the player's own note number " + std::to_string(i) + "\r\n";
    const std::string old = "[Panels]\r\n" + notes + "shadowPanelX=500\r\n";
    writeFile(kPath, old);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = winapi::profileWriteString("Panels", "shadowPanelX", "123", kPath);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(kPath), old);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("SAMPFUNCS")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kelvo.ini"});
    // The same write with room goes through.
    EXPECT_TRUE(winapi::profileWriteString("Panels", "shadowPanelX", "123", kPath));
    EXPECT_EQ(readFile(kPath), "[Panels]\r\n" + notes + "shadowPanelX=123\r\n");
}

// What is not a regular file reads as no file and is never written, at
// once: a FIFO in the settings file's place does not wait for a writer.
TEST_F(ProfileFile, AFifoReadsAsNoFileAndRefusesWrites) {
    fs::create_directory("SAMPFUNCS");
    ASSERT_EQ(mkfifo(onDisk(kPath).c_str(), 0644), 0);
    Buffer buf(64);
    EXPECT_EQ(winapi::profileGetString("S", "A", "d", buf.bytes.data(), 64, kPath), 1u);
    EXPECT_EQ(buf.written(2), std::string("d\0", 2));
    EXPECT_FALSE(winapi::profileWriteString("S", "A", "1", kPath));
    struct stat st {};
    ASSERT_EQ(lstat(onDisk(kPath).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A new file gets 0666 less the umask, as the host creates it.
TEST_F(ProfileFile, NewFileModeFollowsUmask) {
    fs::create_directory("SAMPFUNCS");
    const mode_t old = umask(022);
    const bool ok = winapi::profileWriteString("S", "A", "1", kPath);
    umask(old);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(stat(onDisk(kPath).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Arbitrary bytes and sizes: the count stays below the size, the text ends in NUL, and
// nothing past the size is touched.
TEST_F(ProfileFile, ArbitraryBytesStayInsideTheBuffer) {
    std::mt19937 rng(12345);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same rounds every run
    const std::string alphabet = "[]=;#\" '\t\r\n\r\n\nSsTaK1\0\xEF\xBB\xBF\xFF\xFE\xC3\xA9\x80\xE2\x82"s;
    const char* names[] = {nullptr, "S", "s", " S ", "", "T", "a", "K", ";"};
    const uint32_t sizes[] = {0, 1, 2, 3, 4, 7, 64};
    for (int round = 0; round < 1500; ++round) {
        std::string bytes;
        const size_t len = rng() % 120;
        for (size_t i = 0; i < len; ++i) bytes += alphabet[rng() % alphabet.size()];
        if (round % 5 == 0) bytes.insert(0, round % 3 ? "\xFF\xFE" : "\xEF\xBB\xBF");
        writeFile(kPath, bytes);
        const char* section = names[rng() % std::size(names)];
        const char* key = names[rng() % std::size(names)];
        const uint32_t size = sizes[rng() % std::size(sizes)];
        Buffer buf(size);
        const uint32_t ret =
            winapi::profileGetString(section, key, "dd", buf.bytes.data(), size, kPath);
        SCOPED_TRACE("round " + std::to_string(round));
        if (size == 0) {
            EXPECT_EQ(ret, 0u);
            EXPECT_EQ(buf.rest(0), buf.untouched(0));
        } else {
            ASSERT_LT(ret, size);
            EXPECT_EQ(buf.bytes[ret], '\0');
            EXPECT_EQ(buf.rest(size), buf.untouched(size));
        }
        ASSERT_TRUE(winapi::profileWriteString(section ? section : "S", key, "v", kPath));
    }
}

}  // namespace
