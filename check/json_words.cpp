#include "check/json_words.h"

namespace check {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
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
