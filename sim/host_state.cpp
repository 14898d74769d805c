#include "sim/host_state.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "picture/cover_image.h"
#include "sim/limits.h"
#include "sim/trace.h"

namespace sim {

namespace {
HostState current;
// Counts the backdrops set, so that a frame knows when its scaled copy is stale.
int backdropsSet = 0;
PresentChange lastChange;
}

HostState::HostState() {
    std::fill(std::begin(hudComponentVisible), std::end(hudComponentVisible), true);
}

HostState& state() {
    return current;
}

void resetState() {
    current = HostState();
    ++backdropsSet;
    forgetFonts();
    syncRecords();
}

std::string functionName(const void* function) {
    if (function == nullptr) return "null";
    auto& seen = current.functionsSeen;
    auto found = std::find(seen.begin(), seen.end(), function);
    if (found == seen.end()) {
        seen.push_back(function);
        return "fn#" + std::to_string(seen.size());
    }
    return "fn#" + std::to_string(found - seen.begin() + 1);
}

// The game's mouse pointer, drawn over the picture while it is shown: an
// arrow with its tip on the cursor's pixel.
static void drawCursor(picture::Image& frame, int x, int y) {
    for (int row = 0; row < 17; ++row) {
        int width = row < 12 ? row + 1 : 12 - (row - 11) * 2;
        if (width <= 0) break;
        drawBox(frame, x, y + row, width + 1, 1, 0xFF000000);
        if (row > 0 && width > 1) drawBox(frame, x + 1, y + row, width - 1, 1, 0xFFFFFFFF);
    }
}

void forgetPlugin() {
    current.mainLoop = nullptr;
    current.pluginModule = nullptr;
    current.destructorCallbacks.clear();
    current.presentCallbacks.clear();
    current.commands.clear();
}

void setBackdrop(picture::Image backdrop) {
    current.backdrop = std::move(backdrop);
    ++backdropsSet;
    // Both frame buffers were made plain over the old background: the next
    // frames start from the new one everywhere.
    for (picture::Image* buffer : {&current.frame, &current.presented}) buffer->drawn = {0, 0, buffer->width, buffer->height};
}

// The backdrop scaled to the screen sizes presented lately, the latest
// first, so that a size presented again is not scaled again: a photo takes
// a tenth of a second, and the page's sheet presents one frame at each of
// the checker's 13 screens. The one in use stays whatever its size.
static const picture::Image& scaledBackdrop(int width, int height) {
    static std::vector<picture::Image> scaled;
    static int scaledFrom = -1;
    if (scaledFrom != backdropsSet) {
        scaled.clear();
        scaledFrom = backdropsSet;
    }
    auto found = std::find_if(scaled.begin(), scaled.end(),
                              [&](const picture::Image& image) { return image.width == width && image.height == height; });
    if (found != scaled.end()) {
        std::rotate(scaled.begin(), found, found + 1);
        return scaled.front();
    }
    scaled.insert(scaled.begin(), coverImage(current.backdrop, width, height));
    // A plain background: a frame restores only what it drew over it.
    scaled.front().drawn = picture::Box{};
    size_t kept = 0, count = 0;
    while (count < scaled.size() && (count == 0 || kept + scaled[count].rgba.size() <= largestScaledBackgroundsBytes)) {
        kept += scaled[count].rgba.size();
        ++count;
    }
    scaled.resize(count);
    return scaled.front();
}

// Every frame starts from the backdrop scaled to its size, or the sky and
// ground of its size, made once a size.
static const picture::Image& background(int width, int height) {
    if (!current.backdrop.rgba.empty()) return scaledBackdrop(width, height);
    static picture::Image cached;
    if (cached.width != width || cached.height != height || cached.rgba.empty()) cached = picture::makeScreen(width, height);
    return cached;
}

void presentFrame() {
    HostState& s = current;
    ++s.framesPresented;
    emitLine(">> frame " + std::to_string(s.framesPresented));
    syncRecords();
    // The buffer of the frame before last, made plain again where that was
    // drawn: no allocation and no full copy per frame.
    picture::restoreImage(s.frame, background(s.screenWidth, s.screenHeight));
    // A copy: a callback may register another.
    std::vector<D3DCallbackProc> callbacks = s.presentCallbacks;
    for (D3DCallbackProc callback : callbacks) {
        bool result = callback(0, 0, 0, 0);
        emitLine("<< " + boolean(result));
    }
    if (s.cursorShown) drawCursor(s.frame, s.cursorX - s.windowX, s.cursorY - s.windowY);
    ++lastChange.present;
    if (s.presented.width == s.frame.width && s.presented.height == s.frame.height) {
        lastChange.box = picture::joined(s.frame.drawn, s.presented.drawn);
    } else {
        lastChange.box = {0, 0, s.frame.width, s.frame.height};
    }
    // The buffers change places rather than the picture being copied.
    std::swap(s.presented, s.frame);
}

const PresentChange& presentChange() {
    return lastChange;
}

void measureFrame(std::vector<picture::Box>& areas) {
    HostState& s = current;
    TraceSilenced silenced;
    areas.clear();
    syncRecords();
    s.measured = &areas;
    std::vector<D3DCallbackProc> callbacks = s.presentCallbacks;
    for (D3DCallbackProc callback : callbacks) callback(0, 0, 0, 0);
    s.measured = nullptr;
}

void runMainLoop() {
    emitLine(">> onMainLoop");
    syncRecords();
    if (current.mainLoop != nullptr) current.mainLoop();
}

void destroyGame() {
    // Only a game that exists can be destroyed.
    if (!current.gameExists) {
        emitLine("## no game to destroy");
        return;
    }
    emitLine(">> shutdown");
    syncRecords();
    std::vector<GameDestructorProc> callbacks = current.destructorCallbacks;
    for (GameDestructorProc callback : callbacks) callback();
    current.gameExists = false;
    syncRecords();
}

static std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool typeInChat(const std::string& line) {
    emitLine(">> chat " + quotedBytes(line));
    syncRecords();
    if (line.empty() || line[0] != '/') return false;
    // The command name runs to the first blank; the handler gets the rest.
    size_t blank = line.find(' ');
    std::string name = lowered(line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1));
    std::string params = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    for (const Command& command : std::vector<Command>(current.commands)) {
        if (lowered(command.name) == name) {
            command.handler(params);
            return true;
        }
    }
    return false;
}

}  // namespace sim
