#include "render/scale.h"

#include <cmath>
#include <charconv>

#include "plugin/plugin.h"

int32_t truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int scaleWith(int screenSize, double factor, float v) {
    return truncateToInt(static_cast<double>(screenSize) * factor * static_cast<double>(v) + 0.5);
}

int scaleX(float v) {
    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    return scaleWith(width, scaleFactorX, v);
}

int scaleY(float v) {
    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    return scaleWith(height, scaleFactorY, v);
}

// The same text as "%d" and "%ld" give, without the formatter's cost in
// every frame.
std::string formatInt(int32_t v) {
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

std::string formatLong(int32_t v) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<long>(v)).ptr);
}
