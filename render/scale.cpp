#include "render/scale.h"

#include <cmath>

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
