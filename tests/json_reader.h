// Just enough JSON to read the checker's and the fit's output back:
// objects, arrays, strings with the escapes they write, numbers, true,
// false, null.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct Json {
    enum Kind { null, boolean, number, string, array, object } kind = null;
    bool flag = false;
    double value = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;
    const Json& operator[](const std::string& key) const {
        static const Json none;
        auto found = fields.find(key);
        return found == fields.end() ? none : found->second;
    }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text(text) {}
    Json document() {
        Json json = value();
        blanks();
        if (at != text.size()) bad("text after the document");
        return json;
    }
    std::string error;

private:
    void bad(const std::string& why) {
        if (error.empty()) error = why + " at " + std::to_string(at);
        at = text.size();
    }
    void blanks() {
        while (at < text.size() && std::strchr(" \t\r\n", text[at]) != nullptr) ++at;
    }
    bool take(char c) {
        blanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    std::string quoted() {
        std::string out;
        if (!take('"')) bad("a string expected");
        while (at < text.size() && text[at] != '"') {
            if (text[at] == '\\') ++at;
            if (at < text.size()) out += text[at++];
        }
        if (!take('"')) bad("a string not closed");
        return out;
    }
    Json value() {
        Json json;
        blanks();
        if (at >= text.size()) {
            bad("a value expected");
            return json;
        }
        char c = text[at];
        if (c == '{') {
            json.kind = Json::object;
            ++at;
            if (take('}')) return json;
            do {
                std::string key = quoted();
                if (!take(':')) bad("a colon expected");
                json.fields[key] = value();
            } while (take(','));
            if (!take('}')) bad("an object not closed");
        } else if (c == '[') {
            json.kind = Json::array;
            ++at;
            if (take(']')) return json;
            do json.items.push_back(value());
            while (take(','));
            if (!take(']')) bad("an array not closed");
        } else if (c == '"') {
            json.kind = Json::string;
            json.text = quoted();
        } else if (text.compare(at, 4, "true") == 0 || text.compare(at, 5, "false") == 0) {
            json.kind = Json::boolean;
            json.flag = text[at] == 't';
            at += json.flag ? 4 : 5;
        } else if (text.compare(at, 4, "null") == 0) {
            at += 4;
        } else {
            size_t end = text.find_first_not_of("-0123456789", at);
            if (end == at) bad("a value expected");
            json.kind = Json::number;
            json.value = std::stod(text.substr(at, end - at));
            at = end;
        }
        return json;
    }
    const std::string& text;
    size_t at = 0;
};

}  // namespace testing_support
