// Where the tests find the source tree and the programs they start, as the
// build put them. Kept to one object, so that no other test object holds a
// path of the clone it was built in.
#pragma once

extern const char* const sourceDir;
extern const char* const simPath;
extern const char* const pngPixelPath;
