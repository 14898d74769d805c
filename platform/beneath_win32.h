// What Windows alone needs beyond platform.h: the system's own profile
// functions open the settings file by name, so its path is checked first.
#pragma once

#include "platform/platform.h"

namespace platform {

// Done when no link lies on the way, as far as the path exists.
BeneathResult checkBeneath(const PathBeneath& path);

}  // namespace platform
