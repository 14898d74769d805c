#include "render/scale.h"

#include <cmath>
#include <cstdio>

#include "plugin/plugin.h"

int32_t truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int scaleX(float v) {
    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    return truncateToInt(static_cast<double>(width) * 0.0015625 * static_cast<double>(v) + 0.5);
}

int scaleY(float v) {
    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    return truncateToInt(static_cast<double>(height) * 0.002232142857142857 * static_cast<double>(v) +
                         0.5);
}

std::string formatInt(int32_t v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(v));
    return buffer;
}

std::string formatLong(int32_t v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(v));
    return buffer;
}
