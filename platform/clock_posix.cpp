// The C library's time zone on POSIX systems and in emscripten: TZ set to
// UTC, and given back as it was.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

bool utcClock = false;
// TZ before the clock was UTC; none when it was not set.
std::optional<std::string> localZone;

}  // namespace

void useUtcClock() {
    if (!utcClock) {
        const char* zone = std::getenv("TZ");
        localZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
    }
    setenv("TZ", "UTC0", 1);
    tzset();
    utcClock = true;
}

void useLocalClock() {
    if (!utcClock) return;
    if (localZone) setenv("TZ", localZone->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    utcClock = false;
}

bool usesUtcClock() {
    return utcClock;
}

}  // namespace platform
