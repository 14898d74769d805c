#include "bench/null_host.h"

#include <sys/mman.h>

#include <cstring>
#include <string>

#include "host/sampfuncs.h"
#include "host/windows_api.h"
#include "layout/hud_layout.h"

// The host's texture; the plugin only passes the handle back.
struct stTextureInfo {};

namespace {

SFGame game;
SFRender render;
SFSAMP samp;
stChatInfo chat;
stMiscInfo misc;
stFontInfo font;
stTextureInfo texture;
stLocalPlayer localPlayer;
stPlayerPool pool;
CWeapon weapon;
CPed ped;
CHud hud;
CPlayerInfo playerInfo;
CGame theGame;

const uintptr_t wantedLevelAddress = 0x58DB60;

}  // namespace

CPed* PEDSELF = &ped;
CGame* GAME = &theGame;

namespace nullhost {

void holdWeapon(uint8_t id) {
    pool.localPlayer = &localPlayer;
    localPlayer.localPlayerState = 1;
    localPlayer.localPlayerWeaponId = id;
}

bool mapWantedLevel(int32_t level) {
    void* base = reinterpret_cast<void*>(wantedLevelAddress & ~uintptr_t{0xFFF});
    void* got = mmap(base, 0x1000, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE,
                     -1, 0);
    if (got != base) {
        if (got != MAP_FAILED) munmap(got, 0x1000);
        return false;
    }
    std::memcpy(reinterpret_cast<void*>(wantedLevelAddress), &level, sizeof level);
    return true;
}

}  // namespace nullhost

SAMPFUNCS::SAMPFUNCS() : reserved{} {}
bool SAMPFUNCS::initPlugin(MainLoopProc, HMODULE) { return true; }
SFGame* SAMPFUNCS::getGame() { return &game; }
SFRender* SAMPFUNCS::getRender() { return &render; }
SFSAMP* SAMPFUNCS::getSAMP() { return &samp; }

void SFGame::getScreenResolution(int* width, int* height) {
    *width = 1920;
    *height = 1080;
}
bool SFGame::isGTAMenuActive() { return false; }
bool SFGame::isKeyPressed(int) { return false; }
bool SFGame::registerGameDestructorCallback(GameDestructorProc) { return true; }

int SFRender::BeginRender() { return 0; }
int SFRender::EndRender() { return 0; }
bool SFRender::DrawBox(int, int, int, int, uint32_t) { return true; }
bool SFRender::DrawBorderedBox(int, int, int, int, uint32_t, int, uint32_t) { return true; }
bool SFRender::DrawTexture(stTextureInfo*, int, int, int, int, float, uint32_t) { return true; }
stTextureInfo* SFRender::LoadTextureFromFile(const char*) { return &texture; }
stFontInfo* SFRender::CreateNewFont(const char*, int, unsigned) { return &font; }
bool SFRender::registerD3DCallback(eDirect3DDeviceMethods, D3DCallbackProc) { return true; }

bool SFSAMP::IsInitialized() { return true; }
stChatInfo* SFSAMP::getChat() { return &chat; }
stMiscInfo* SFSAMP::getMisc() { return &misc; }
stPlayerPool* SFSAMP::getPlayers() { return &pool; }
bool SFSAMP::registerChatCommand(std::string, CommandProc) { return true; }

void stChatInfo::AddChatMessage(uint32_t, const char*, ...) {}
void stMiscInfo::ToggleCursor(bool) {}
bool stFontInfo::Print(const char*, uint32_t, float, float, bool, bool, rect<float>) { return true; }
const char* stPlayerPool::GetPlayerName(int) { return "Player_One"; }

int CWeapon::weaponAmmoInClip() { return 30; }
int CWeapon::weaponAmmoTotal() { return 150; }
float CPed::pedHealth() { return 100.0f; }
float CPed::pedArmour() { return 50.0f; }
float CPed::pedOxygen() { return 2000.0f; }
int CPed::pedCurrentWeaponSlot() { return 5; }
CWeapon* CPed::pedWeaponInSlot(int) { return &weapon; }
void CHud::hudSetComponentVisible(int, bool) {}
int32_t CPlayerInfo::playerMoney() { return 12850; }
int CGame::gameSystemState() { return 9; }
CHud* CGame::gameHud() { return &hud; }
CPlayerInfo* CGame::gamePlayerInfo() { return &playerInfo; }

// Every entry at its built-in value, as the shipped settings file has it.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR, LPSTR buffer, DWORD size, LPCSTR) {
    if (size == 0) return 0;
    std::string value;
    if (section != nullptr && key != nullptr) {
        if (std::strcmp(section, clockSection) == 0 && std::strcmp(key, clockKey) == 0) value = "1";
        for (const LayoutEntry& entry : layoutEntries) {
            if (std::strcmp(entry.section, section) == 0 && std::strcmp(entry.key, key) == 0) {
                value = std::to_string(entry.builtIn);
            }
        }
    }
    size_t length = value.size() > size - 1 ? size - 1 : value.size();
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

BOOL WritePrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPCSTR) { return TRUE; }

BOOL GetCursorPos(POINT* point) {
    point->x = 960;
    point->y = 540;
    return TRUE;
}

HWND GetActiveWindow() { return nullptr; }
BOOL ScreenToClient(HWND, POINT*) { return FALSE; }
