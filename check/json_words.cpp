#include "check/json_words.h"

#include <cstdio>

namespace check {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string jsonBytes(const std::string& bytes) {
    std::string json = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            json += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            json += escape;
        }
    }
    return json + "\"";
}

std::string jsonBox(const Box& box) {
    return "{\"x\": " + std::to_string(box.x) + ", \"y\": " + std::to_string(box.y) +
           ", \"width\": " + std::to_string(box.width) + ", \"height\": " + std::to_string(box.height) + "}";
}

std::string jsonScreen(Screen screen) {
    return "{\"name\": " + jsonString(screenName(screen)) + ", \"width\": " + std::to_string(screen.width) +
           ", \"height\": " + std::to_string(screen.height) + "}";
}

}  // namespace check
