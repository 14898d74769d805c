// The JSON the checker and the fit write: strings of their own words,
// boxes and screens.
#pragma once

#include <string>

#include "check/element_boxes.h"

namespace check {

// The texts are ours (names, numbers and plain words): only the quote and
// the backslash are escaped.
std::string jsonString(const std::string& text);
// A JSON string of any bytes, each the character of its number: a
// Windows-1251 text, or a name from outside, reaches the page as it is.
std::string jsonBytes(const std::string& bytes);
std::string jsonBox(const Box& box);
// {"name": "1920x1080", "width": 1920, "height": 1080}
std::string jsonScreen(Screen screen);

}  // namespace check
