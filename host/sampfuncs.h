// The SAMPFUNCS host library as the plugin sees it: its classes, records,
// game objects, variables and callback types. The plugin calls nothing of
// the host but what is declared here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "windows_api.h"

#if defined(_WIN32)
#if defined(KELVO_HOST_LIBRARY)
#define SF_API __declspec(dllexport)
#else
#define SF_API __declspec(dllimport)
#endif
#else
#define SF_API __attribute__((visibility("default")))
#endif

// Callback types. The Direct3D callback receives the four 32-bit arguments
// of the device method it is hooked on.
typedef void (*MainLoopProc)();
typedef void (*GameDestructorProc)();
typedef void (*CommandProc)(std::string params);
typedef bool (*D3DCallbackProc)(uint32_t, uint32_t, uint32_t, uint32_t);

// Methods of IDirect3DDevice9 in their published order (QueryInterface is 0).
enum eDirect3DDeviceMethods {
    D3DMETHOD_PRESENT = 17,
};

template <typename T>
struct rect {
    T left;
    T top;
    T right;
    T bottom;
};

// A texture owned by the host's renderer; the plugin only keeps the handle.
struct stTextureInfo;

struct SF_API stFontInfo {
    bool Print(const char* text, uint32_t color, float x, float y, bool shadow, bool noClip,
               rect<float> area);
};

struct SF_API stChatInfo {
    void AddChatMessage(uint32_t color, const char* format, ...);
};

struct SF_API stMiscInfo {
    void ToggleCursor(bool show);
};

// Records the plugin reads by byte offset: packed so that the offsets hold
// on every target.
#pragma pack(push, 1)
struct stLocalPlayer {
    uint8_t reserved0[12];
    int32_t localPlayerState;
    uint8_t reserved1[357 - 16];
    uint8_t localPlayerWeaponId;
    uint8_t reserved2[3];
};

struct SF_API stPlayerPool {
    uint8_t reserved0[4];
    uint16_t localPlayerId;
    uint8_t reserved1[34 - 6];
    stLocalPlayer* localPlayer;

    const char* GetPlayerName(int id);
};
#pragma pack(pop)

static_assert(offsetof(stPlayerPool, localPlayerId) == 4, "localPlayerId at byte 4");
static_assert(offsetof(stPlayerPool, localPlayer) == 34, "localPlayer at byte 34");
static_assert(offsetof(stLocalPlayer, localPlayerState) == 12, "localPlayerState at byte 12");
static_assert(offsetof(stLocalPlayer, localPlayerWeaponId) == 357, "localPlayerWeaponId at byte 357");

class SF_API SFGame {
public:
    void getScreenResolution(int* width, int* height);
    bool isGTAMenuActive();
    bool isKeyPressed(int key);
    bool registerGameDestructorCallback(GameDestructorProc callback);
};

class SF_API SFRender {
public:
    // Negative when no drawing pass could be opened.
    int BeginRender();
    int EndRender();
    bool DrawBox(int x, int y, int width, int height, uint32_t color);
    bool DrawBorderedBox(int x, int y, int width, int height, uint32_t color, int borderWidth,
                         uint32_t borderColor);
    bool DrawTexture(stTextureInfo* texture, int x, int y, int width, int height, float rotation,
                     uint32_t color);
    stTextureInfo* LoadTextureFromFile(const char* path);
    stFontInfo* CreateNewFont(const char* face, int size, unsigned flags);
    bool registerD3DCallback(eDirect3DDeviceMethods method, D3DCallbackProc callback);
};

class SF_API SFSAMP {
public:
    bool IsInitialized();
    stChatInfo* getChat();
    stMiscInfo* getMisc();
    stPlayerPool* getPlayers();
    bool registerChatCommand(std::string name, CommandProc handler);
};

class SF_API SAMPFUNCS {
public:
    SAMPFUNCS();
    bool initPlugin(MainLoopProc mainLoop, HMODULE module);
    SFGame* getGame();
    SFRender* getRender();
    SFSAMP* getSAMP();

private:
    [[maybe_unused]] uint32_t reserved[4];
};

// Game objects.
class SF_API CWeapon {
public:
    int weaponAmmoInClip();
    int weaponAmmoTotal();
};

class SF_API CPed {
public:
    float pedHealth();
    float pedArmour();
    float pedOxygen();
    int pedCurrentWeaponSlot();
    CWeapon* pedWeaponInSlot(int slot);
};

class SF_API CHud {
public:
    void hudSetComponentVisible(int component, bool visible);
};

class SF_API CPlayerInfo {
public:
    int32_t playerMoney();
};

class SF_API CGame {
public:
    int gameSystemState();
    CHud* gameHud();
    CPlayerInfo* gamePlayerInfo();
};

// The local player's pedestrian and the game; null while the game has none.
extern SF_API CPed* PEDSELF;
extern SF_API CGame* GAME;
