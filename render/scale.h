// Layout units to screen pixels.
#pragma once

#include <cstdint>

// Ask the host for the current resolution at every call.
int scaleX(float v);
int scaleY(float v);

// The layout canvas the coordinates are given on.
const int layoutWidth = 640;
const int layoutHeight = 448;

// The scaling itself, for a known screen size: size times the factor of its
// axis first, then times v, plus 0.5, truncated.
const double scaleFactorX = 0.0015625;
const double scaleFactorY = 0.002232142857142857;
int scaleWith(int screenSize, double factor, float v);

// Truncation toward zero that stays defined for every input: NaN gives 0
// and values beyond the 32-bit range saturate.
int32_t truncateToInt(double v);
