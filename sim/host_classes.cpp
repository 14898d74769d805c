// The host classes and game objects, implemented over the simulated state.
// Every operation traces itself.
#include <cstdarg>
#include <cstdio>

#include "host/sampfuncs.h"
#include "picture/picture_reader.h"
#include "picture/text.h"
#include "sim/host_state.h"
#include "sim/trace.h"

using sim::Call;
using sim::state;

namespace {

SFGame gameService;
SFRender renderService;
SFSAMP sampService;
stChatInfo chatWindow;
stMiscInfo miscInfo;
stPlayerPool playerPool;
stLocalPlayer localPlayer;
CPed localPed;
CWeapon currentWeapon;
CHud gameHudObject;
CPlayerInfo playerInfo;
CGame theGame;

struct FontData {
    stFontInfo info;  // first, so that the plugin's handle leads back here
    int number;
    int size;
};
std::vector<std::unique_ptr<FontData>> fonts;

std::string textureName(stTextureInfo* texture) {
    return texture == nullptr ? std::string("null") : "texture#" + std::to_string(texture->number);
}

std::string fontName(const stFontInfo* font) {
    for (const auto& data : fonts) {
        if (&data->info == font) return "font#" + std::to_string(data->number);
    }
    return "font#?";
}

// While a frame is measured, a drawing call leaves its area and nothing
// else: no trace, no paint.
bool measured(const picture::Box& area) {
    std::vector<picture::Box>* areas = state().measured;
    if (areas == nullptr) return false;
    areas->push_back(area.width > 0 && area.height > 0 ? area : picture::Box{});
    return true;
}

}  // namespace

CPed* PEDSELF = &localPed;
CGame* GAME = &theGame;

namespace sim {

void syncRecords() {
    HostState& s = state();
    GAME = s.gameExists ? &theGame : nullptr;
    playerPool.localPlayerId = s.game.playerId;
    playerPool.localPlayer = s.localPlayerExists ? &localPlayer : nullptr;
    localPlayer.localPlayerState = s.playerState;
    localPlayer.localPlayerWeaponId = s.game.weapon;
    writeWantedLevel(s.game.wanted);
}

void forgetFonts() {
    fonts.clear();
}

}  // namespace sim

SAMPFUNCS::SAMPFUNCS() : reserved{} {
    Call("SAMPFUNCS::SAMPFUNCS").done();
}

bool SAMPFUNCS::initPlugin(MainLoopProc mainLoop, HMODULE module) {
    state().mainLoop = mainLoop;
    bool ours = module == state().pluginModule;
    Call("SAMPFUNCS::initPlugin").arg(sim::functionName(reinterpret_cast<const void*>(mainLoop)))
        .arg(std::string(ours ? "module" : "other-module")).returns("true");
    return true;
}

SFGame* SAMPFUNCS::getGame() {
    Call("SAMPFUNCS::getGame").returns("SFGame");
    return &gameService;
}

SFRender* SAMPFUNCS::getRender() {
    Call("SAMPFUNCS::getRender").returns("SFRender");
    return &renderService;
}

SFSAMP* SAMPFUNCS::getSAMP() {
    Call("SAMPFUNCS::getSAMP").returns("SFSAMP");
    return &sampService;
}

void SFGame::getScreenResolution(int* width, int* height) {
    *width = state().screenWidth;
    *height = state().screenHeight;
    Call("SFGame::getScreenResolution").returns(std::to_string(*width) + ", " + std::to_string(*height));
}

bool SFGame::isGTAMenuActive() {
    Call("SFGame::isGTAMenuActive").returns(sim::boolean(state().menuActive));
    return state().menuActive;
}

bool SFGame::isKeyPressed(int key) {
    // Only the right mouse button (virtual key 2) is simulated.
    bool pressed = key == 2 && state().rightButton;
    Call("SFGame::isKeyPressed").arg(key).returns(sim::boolean(pressed));
    return pressed;
}

bool SFGame::registerGameDestructorCallback(GameDestructorProc callback) {
    state().destructorCallbacks.push_back(callback);
    Call("SFGame::registerGameDestructorCallback")
        .arg(sim::functionName(reinterpret_cast<const void*>(callback))).returns("true");
    return true;
}

int SFRender::BeginRender() {
    Call("SFRender::BeginRender").returns(std::to_string(state().beginRenderStatus));
    return state().beginRenderStatus;
}

int SFRender::EndRender() {
    Call("SFRender::EndRender").returns("0");
    return 0;
}

bool SFRender::DrawBox(int x, int y, int width, int height, uint32_t color) {
    if (measured({x, y, width, height})) return true;
    Call("SFRender::DrawBox").arg(x).arg(y).arg(width).arg(height).arg(sim::colour(color)).returns("true");
    picture::drawBox(state().frame, x, y, width, height, color);
    return true;
}

bool SFRender::DrawBorderedBox(int x, int y, int width, int height, uint32_t color, int borderWidth,
                               uint32_t borderColor) {
    if (measured({x, y, width, height})) return true;
    Call("SFRender::DrawBorderedBox").arg(x).arg(y).arg(width).arg(height).arg(sim::colour(color))
        .arg(borderWidth).arg(sim::colour(borderColor)).returns("true");
    picture::drawBorderedBox(state().frame, x, y, width, height, color, borderWidth, borderColor);
    return true;
}

bool SFRender::DrawTexture(stTextureInfo* texture, int x, int y, int width, int height, float rotation,
                           uint32_t color) {
    if (measured({x, y, texture != nullptr ? width : 0, height})) return true;
    Call("SFRender::DrawTexture").arg(textureName(texture)).arg(x).arg(y).arg(width).arg(height)
        .arg(rotation).arg(sim::colour(color)).returns("true");
    // A null texture draws nothing.
    if (texture != nullptr) picture::drawTexture(state().frame, texture->image, x, y, width, height, color);
    return true;
}

stTextureInfo* SFRender::LoadTextureFromFile(const char* path) {
    sim::HostState& s = state();
    auto texture = std::make_unique<stTextureInfo>();
    texture->number = static_cast<int>(s.textures.size()) + 1;
    std::string file = path == nullptr ? std::string() : path;
    for (char& c : file) {
        if (c == '\\') c = '/';
    }
    const picture::PictureFile icon =
        file.empty() ? picture::PictureFile{} : picture::loadPicture(file, picture::PictureUse::icon, texture->image);
    stTextureInfo* handle = icon.loaded() ? texture.get() : nullptr;
    // A failed load still counts, so texture#N names the N-th load call.
    s.textures.push_back(icon.loaded() ? std::move(texture) : nullptr);
    Call("SFRender::LoadTextureFromFile").arg(sim::quoted(path)).returns(textureName(handle));
    // The plugin takes a refused icon for a missing one; the host says why.
    if (icon.found && icon.refusal.refused()) {
        sim::emitLine("## " + sim::quoted(path) + " is not loaded: " + picture::refusalWords(icon.refusal, "it"));
    }
    return handle;
}

stFontInfo* SFRender::CreateNewFont(const char* face, int size, unsigned flags) {
    auto font = std::make_unique<FontData>();
    font->number = static_cast<int>(fonts.size()) + 1;
    font->size = size;
    stFontInfo* handle = &font->info;
    fonts.push_back(std::move(font));
    Call("SFRender::CreateNewFont").arg(sim::quoted(face)).arg(size).arg(flags).returns(fontName(handle));
    return handle;
}

bool SFRender::registerD3DCallback(eDirect3DDeviceMethods method, D3DCallbackProc callback) {
    if (method == D3DMETHOD_PRESENT) state().presentCallbacks.push_back(callback);
    Call("SFRender::registerD3DCallback").arg(static_cast<int>(method))
        .arg(sim::functionName(reinterpret_cast<const void*>(callback))).returns("true");
    return true;
}

bool SFSAMP::IsInitialized() {
    Call("SFSAMP::IsInitialized").returns(sim::boolean(state().sampInitialized));
    return state().sampInitialized;
}

stChatInfo* SFSAMP::getChat() {
    Call("SFSAMP::getChat").returns("stChatInfo");
    return &chatWindow;
}

stMiscInfo* SFSAMP::getMisc() {
    Call("SFSAMP::getMisc").returns("stMiscInfo");
    return &miscInfo;
}

stPlayerPool* SFSAMP::getPlayers() {
    bool exists = state().poolExists;
    Call("SFSAMP::getPlayers").returns(exists ? "stPlayerPool" : "null");
    return exists ? &playerPool : nullptr;
}

bool SFSAMP::registerChatCommand(std::string name, CommandProc handler) {
    state().commands.push_back({name, handler});
    Call("SFSAMP::registerChatCommand").arg(sim::quotedBytes(name))
        .arg(sim::functionName(reinterpret_cast<const void*>(handler))).returns("true");
    return true;
}

void stChatInfo::AddChatMessage(uint32_t color, const char* format, ...) {
    Call("stChatInfo::AddChatMessage").arg(sim::colour(color)).arg(sim::quoted(format)).done();
    if (format == nullptr) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    state().chatLines.push_back(text);
}

bool stFontInfo::Print(const char* text, uint32_t color, float x, float y, bool shadow, bool noClip,
                       rect<float> area) {
    int size = reinterpret_cast<const FontData*>(this)->size;
    if (state().measured != nullptr) {
        picture::Box drawn;
        if (text != nullptr) picture::textArea(text, x, y, color, size, drawn.x, drawn.y, drawn.width, drawn.height);
        return measured(drawn);
    }
    std::string box("{");
    box += sim::number(area.left) + ", " + sim::number(area.top) + ", " + sim::number(area.right) + ", " +
           sim::number(area.bottom) + "}";
    Call("stFontInfo::Print").arg(sim::quoted(text)).arg(sim::colour(color)).arg(x).arg(y).arg(shadow)
        .arg(noClip).arg(box).returns("true");
    if (text != nullptr) picture::drawText(state().frame, text, x, y, color, size);
    return true;
}

void stMiscInfo::ToggleCursor(bool show) {
    state().cursorShown = show;
    Call("stMiscInfo::ToggleCursor").arg(show).done();
}

const char* stPlayerPool::GetPlayerName(int id) {
    const sim::HostState& s = state();
    const char* name = s.playerNameAbsent ? nullptr : s.game.playerName.c_str();
    Call("stPlayerPool::GetPlayerName").arg(id).returns(sim::quoted(name));
    return name;
}

int CWeapon::weaponAmmoInClip() {
    Call("CWeapon::weaponAmmoInClip").returns(std::to_string(state().game.clip));
    return state().game.clip;
}

int CWeapon::weaponAmmoTotal() {
    Call("CWeapon::weaponAmmoTotal").returns(std::to_string(state().game.total));
    return state().game.total;
}

float CPed::pedHealth() {
    Call("CPed::pedHealth").returns(sim::number(state().game.health));
    return state().game.health;
}

float CPed::pedArmour() {
    Call("CPed::pedArmour").returns(sim::number(state().game.armour));
    return state().game.armour;
}

float CPed::pedOxygen() {
    Call("CPed::pedOxygen").returns(sim::number(state().game.oxygen));
    return state().game.oxygen;
}

int CPed::pedCurrentWeaponSlot() {
    Call("CPed::pedCurrentWeaponSlot").returns(std::to_string(state().game.slot));
    return state().game.slot;
}

CWeapon* CPed::pedWeaponInSlot(int slot) {
    Call("CPed::pedWeaponInSlot").arg(slot).returns("CWeapon");
    return &currentWeapon;
}

void CHud::hudSetComponentVisible(int component, bool visible) {
    if (component >= 0 && component < 32) state().hudComponentVisible[component] = visible;
    Call("CHud::hudSetComponentVisible").arg(component).arg(visible).done();
}

int32_t CPlayerInfo::playerMoney() {
    Call("CPlayerInfo::playerMoney").returns(std::to_string(state().game.money));
    return state().game.money;
}

int CGame::gameSystemState() {
    Call("CGame::gameSystemState").returns(std::to_string(state().systemState));
    return state().systemState;
}

CHud* CGame::gameHud() {
    Call("CGame::gameHud").returns("CHud");
    return &gameHudObject;
}

CPlayerInfo* CGame::gamePlayerInfo() {
    Call("CGame::gamePlayerInfo").returns("CPlayerInfo");
    return &playerInfo;
}
