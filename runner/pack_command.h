// `kelvo-sim pack`: a layout's settings file and the designer's icons as
// one zip for players (docs/packs.md), and a pack read back for
// `preview --pack`.
#pragma once

#include <string>
#include <vector>

#include "pack/pack_rules.h"
#include "scenario/scenario.h"

namespace runner {

// Takes the words after `pack` and returns the exit status; throws
// UsageError for a bad command line.
int packCommand(const std::vector<std::string>& args, const scenario::RunOptions& options);

// The pack's settings file and icons; throws UsageError with the refusal,
// "--pack: NAME: not taken: ...".
pack::PackContents readPackFile(const std::string& path);

}  // namespace runner
