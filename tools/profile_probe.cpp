// kelvo-profile-probe: puts every control byte (0x01-0x1F, 0x7F) and every
// byte from 0x80 up at the start and at the end of section names, keys and
// values, in files that are read and in the arguments of reads and writes,
// and prints one line a call: what came back and the file afterwards.
// Built for Windows it calls the system's profile functions; built for
// Linux, the stand-in in winapi/. The two outputs are compared line by line
// (tools/profile_probe.sh does both builds, the Wine run and the diff).
//
//   kelvo-profile-probe FOLDER    writes its files into FOLDER, an empty folder
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#include <windows.h>

namespace {

uint32_t readProfile(const char* section, const char* key, const char* defaultText, char* buffer,
                     uint32_t size, const char* fileName) {
    return GetPrivateProfileStringA(section, key, defaultText, buffer, size, fileName);
}

bool writeProfile(const char* section, const char* key, const char* value, const char* fileName) {
    return WritePrivateProfileStringA(section, key, value, fileName) != FALSE;
}

bool enterFolder(const char* folder) { return _chdir(folder) == 0; }

}  // namespace
#else
#include <unistd.h>

#include "winapi/profile.h"

namespace {

uint32_t readProfile(const char* section, const char* key, const char* defaultText, char* buffer,
                     uint32_t size, const char* fileName) {
    return winapi::profileGetString(section, key, defaultText, buffer, size, fileName);
}

bool writeProfile(const char* section, const char* key, const char* value, const char* fileName) {
    return winapi::profileWriteString(section, key, value, fileName);
}

bool enterFolder(const char* folder) { return chdir(folder) == 0; }

}  // namespace
#endif

namespace {

std::string escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Each case has a file of its own: the system keeps recently used files in
// memory and might not see a rewrite within the same clock tick.
int caseNumber = 0;

std::string nextFile() {
    char name[32];
    std::snprintf(name, sizeof name, ".\\p%05d.ini", ++caseNumber);
    return name;
}

void putFile(const std::string& winName, const std::string& bytes) {
    FILE* f = std::fopen(winName.c_str() + 2, "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string fileBytes(const std::string& winName) {
    FILE* f = std::fopen(winName.c_str() + 2, "rb");
    if (f == nullptr) return "(no file)";
    std::string bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    std::fclose(f);
    return "\"" + escaped(bytes) + "\"";
}

const char* shown(const char* text) { return text == nullptr ? "null" : text; }

void probeRead(const std::string& label, const std::string& file, const char* section, const char* key,
               const char* defaultText) {
    const std::string name = nextFile();
    putFile(name, file);
    char buffer[256];
    for (char& c : buffer) c = '\x7F';
    const uint32_t count = readProfile(section, key, defaultText, buffer, sizeof buffer, name.c_str());
    std::printf("%s | read [%s] [%s] [%s] -> %u \"%s\"\n", label.c_str(), escaped(shown(section)).c_str(),
                escaped(shown(key)).c_str(), escaped(shown(defaultText)).c_str(), count,
                escaped(std::string(buffer, count < sizeof buffer ? count + 1 : sizeof buffer)).c_str());
}

void probeWrite(const std::string& label, const std::string& file, const char* section, const char* key,
                const char* value) {
    const std::string name = nextFile();
    putFile(name, file);
    const bool ok = writeProfile(section, key, value, name.c_str());
    std::printf("%s | write [%s] [%s] [%s] -> %s %s\n", label.c_str(), escaped(shown(section)).c_str(),
                escaped(shown(key)).c_str(), escaped(shown(value)).c_str(), ok ? "true" : "false",
                fileBytes(name).c_str());
}

void probeByte(unsigned char byte) {
    const std::string b(1, char(byte));
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    const std::string at = std::string(" 0x") + hex;

    // In the file.
    const std::string inFile[][2] = {
        {"file line start", b + "[S]\nK=v\n"},
        {"file section start", "[" + b + "S]\nK=v\n"},
        {"file section end", "[S" + b + "]\nK=v\n"},
        {"file key start", "[S]\n" + b + "K=v\n"},
        {"file key end", "[S]\nK" + b + "=v\n"},
        {"file value start", "[S]\nK=" + b + "v\n"},
        {"file value end", "[S]\nK=v" + b + "\n"},
    };
    for (const auto& c : inFile) {
        probeRead(c[0] + at, c[1], "S", "K", "d");
        probeRead(c[0] + at, c[1], nullptr, nullptr, "d");
        probeRead(c[0] + at, c[1], "S", nullptr, "d");
        probeWrite(c[0] + at + " rewrite", c[1], "X", "Z", "1");
    }

    // In the caller's arguments of a read.
    const std::string plain = "[S]\nK=v\n";
    const std::string sectionStart = b + "S", sectionEnd = "S" + b, keyStart = b + "K", keyEnd = "K" + b;
    probeRead("read section start" + at, plain, sectionStart.c_str(), "K", "d");
    probeRead("read section end" + at, plain, sectionEnd.c_str(), "K", "d");
    probeRead("read key list section start" + at, plain, sectionStart.c_str(), nullptr, "d");
    probeRead("read key list section end" + at, plain, sectionEnd.c_str(), nullptr, "d");
    probeRead("read key start" + at, plain, "S", keyStart.c_str(), "d");
    probeRead("read key end" + at, plain, "S", keyEnd.c_str(), "d");
    const std::string defaultStart = b + "d", defaultEnd = "d" + b;
    probeRead("read default start" + at, plain, "S", "Q", defaultStart.c_str());
    probeRead("read default end" + at, plain, "S", "Q", defaultEnd.c_str());

    // In the caller's arguments of a write.
    const std::string valueStart = b + "2", valueEnd = "2" + b;
    probeWrite("write section start" + at, plain, sectionStart.c_str(), "K", "2");
    probeWrite("write section end" + at, plain, sectionEnd.c_str(), "K", "2");
    probeWrite("write key start" + at, plain, "S", keyStart.c_str(), "2");
    probeWrite("write key end" + at, plain, "S", keyEnd.c_str(), "2");
    probeWrite("write value start" + at, plain, "S", "K", valueStart.c_str());
    probeWrite("write value end" + at, plain, "S", "K", valueEnd.c_str());
    probeWrite("write new section start" + at, plain, (b + "T").c_str(), "N", "2");
    probeWrite("write new section end" + at, plain, ("T" + b).c_str(), "N", "2");
    probeWrite("write delete key end" + at, plain, "S", keyEnd.c_str(), nullptr);
    probeWrite("write delete section end" + at, plain, sectionEnd.c_str(), nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "kelvo-profile-probe");
        return 2;
    }
    if (!enterFolder(argv[1])) {
        std::fprintf(stderr, "kelvo-profile-probe: cannot enter %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes;
    for (int c = 0x01; c <= 0x1F; ++c) bytes.push_back(static_cast<unsigned char>(c));
    for (int c = 0x7F; c <= 0xFF; ++c) bytes.push_back(static_cast<unsigned char>(c));
    for (unsigned char byte : bytes) probeByte(byte);
    return 0;
}
