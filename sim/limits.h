// What the simulated game and its tools take at most, written once for the
// native runner, the Windows one, node and the page: a file, a picture or
// a request past one of these is refused by name, with the limit, before
// it costs memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// A screen side in pixels. A frame is held three times over (the
// background, the frame drawn, the last presented), and a snapshot encodes
// one more: at 8192 x 8192 some 1.3 GB, which the 32-bit Windows runner
// and the WebAssembly one both have room for.
constexpr int largestScreenSide = 8192;

// Files read whole: a scenario, a settings file (--settings, Open
// kelvo.ini), one icon, all the icons of one --icons folder together, and a
// background picture (a screenshot of a large screen, a phone's photo).
constexpr size_t largestScenarioBytes = 16 * 1024 * 1024;
constexpr size_t largestSettingsBytes = 1024 * 1024;
constexpr size_t largestIconBytes = 16 * 1024 * 1024;
constexpr size_t largestIconFolderBytes = 64 * 1024 * 1024;
constexpr size_t largestBackgroundBytes = 64 * 1024 * 1024;

// A pack (kelvo-sim pack, Export for players): one zip of a settings
// file, the icons of one folder and a short note, read whole. Each entry's
// stated size is checked against its own limit before it is inflated, and
// what it inflates to against its stated size; an entry stating more than
// largestPackRatio times its stored bytes is a zip bomb's, beyond the few
// kilobytes any entry may state freely.
constexpr size_t largestPackNoteBytes = 64 * 1024;
constexpr size_t largestPackBytes = largestSettingsBytes + largestIconFolderBytes + 1024 * 1024;
constexpr size_t largestPackEntries = 64;
constexpr uint64_t largestPackRatio = 100;
constexpr uint64_t packRatioFreeBytes = 64 * 1024;

// A picture's size as its header declares it, checked before anything is
// decoded. An icon is drawn at most about 550 pixels wide (the weapon's,
// on a screen 8192 wide), each side at most this; a background, of any
// shape, has at most as many pixels as the largest screen.
constexpr int largestIconSide = 1024;
constexpr int64_t largestBackgroundPixels = int64_t{largestScreenSide} * largestScreenSide;

// The background scaled to the screen sizes presented lately, held so that
// a size presented again is not scaled again (the one in use is held
// whatever its size): the checker's 13 listed screens, which the page's
// sheet presents in turn, take 113 MB together, and the page's own screen
// of up to 3840 x 3072 fits beside them.
constexpr size_t largestScaledBackgroundsBytes = 160 * 1024 * 1024;

// Screens in one run of the checker, whose report is held whole.
constexpr size_t largestCheckScreens = 1000;

// Screens in one fit, which watches every element at every value of its
// anchors at each screen in each state and holds what it saw: 100 screens
// take some 40 MB and a few seconds natively.
constexpr size_t largestFitScreens = 100;

}  // namespace sim
