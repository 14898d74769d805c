// Packs as zip files on disk, through Debian's minizip (zlib's own zip
// code): the native runner's half of pack/pack_rules.h. The Windows and
// node builds of kelvo-sim have no minizip and make no packs.
#pragma once

#include <string>
#include <vector>

#include "pack/pack_rules.h"

namespace pack {

// Writes the files in their order, deflated at level 9, each dated
// 1980-01-01 00:00 with the same attributes, so that the same files give
// the same bytes. Returns why not, or "".
std::string writeZip(const std::string& path, const std::vector<PackFile>& files);

// The pack at path: refused as pack_rules.h says (the file's size first,
// then the listed entries, then each entry as it inflates) or read into
// contents.
PackRefusal readZip(const std::string& path, PackContents& contents);

}  // namespace pack
