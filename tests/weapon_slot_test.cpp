// The weapon icon and ammo counter, and the icon textures behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture/placeholder_icons.h"
#include "tests/scenario_support.h"

using namespace testing_support;

namespace {

// A started game with the shipped settings and icons, ready for frames.
std::string shippedGame(const std::string& before, const std::string& extra) {
    return "icons\n" + writeSettings(defaultSettings()) + before + "load\nmainloop\n" + extra;
}

// The weapon slot's calls in the first frame: from the pool read after the
// armour group to the money.
std::vector<std::string> slotCalls(const std::string& setup) {
    auto frame = calls(section(runTrace(shippedGame(setup, "frame\n")), ">> frame 1"));
    std::vector<std::string> slot;
    bool inside = false;
    int pools = 0;
    for (const std::string& line : frame) {
        if (line == "SFSAMP::getPlayers() -> stPlayerPool" && ++pools == 2) inside = true;
        if (line == "CGame::gamePlayerInfo() -> CPlayerInfo") break;
        if (inside && line != "SAMPFUNCS::getGame() -> SFGame" && line.rfind("SFGame::getScreenResolution", 0) != 0 &&
            line != "SAMPFUNCS::getRender() -> SFRender" && line != "SAMPFUNCS::getSAMP() -> SFSAMP") {
            slot.push_back(line);
        }
    }
    return slot;
}

std::string counterOf(const std::vector<std::string>& slot) {
    for (const std::string& line : slot) {
        if (line.rfind("stFontInfo::Print(\"", 0) == 0) {
            size_t start = line.find('"') + 1;
            return line.substr(start, line.find('"', start) - start);
        }
    }
    return "none";
}

}  // namespace

TEST(WeaponSlot, CounterFormFollowsTheWeaponId) {
    struct Case {
        int id;
        const char* counter;
    };
    // 17 in the clip and 51 in all.
    const Case cases[] = {
        {0, "none"},   {1, "none"},   {15, "none"},  {16, "51"},    {17, "51"},    {18, "51"},
        {19, "34-17"}, {20, "34-17"}, {21, "34-17"}, {22, "34-17"}, {24, "34-17"}, {25, "51"},
        {26, "34-17"}, {32, "34-17"}, {33, "51"},    {34, "51"},    {35, "51"},    {36, "51"},
        {37, "34-17"}, {38, "51"},    {39, "51"},    {40, "51"},    {41, "34-17"}, {42, "34-17"},
        {43, "34-17"}, {44, "34-17"}, {45, "34-17"}, {46, "51"},    {47, "34-17"}, {100, "34-17"},
        {255, "34-17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto slot = slotCalls("set weapon " + std::to_string(c.id) + "\nset slot 3\nset clip 17\nset total 51\n");
        EXPECT_EQ(counterOf(slot), c.counter);
    }
}

TEST(WeaponSlot, TwoNumberCounterReadsClipTotalClip) {
    auto slot = slotCalls("screen 640 448\nset weapon 22\nset slot 2\nset clip 7\nset total 50\n");
    std::vector<std::string> expected = {
        "SFSAMP::getPlayers() -> stPlayerPool",
        "SFRender::DrawTexture(texture#20, 503, 12, 42, 42, 0, 0xFFFFFFFF) -> true",
        "CPed::pedCurrentWeaponSlot() -> 2", "CPed::pedWeaponInSlot(2) -> CWeapon", "CWeapon::weaponAmmoInClip() -> 7",
        "CPed::pedCurrentWeaponSlot() -> 2", "CPed::pedWeaponInSlot(2) -> CWeapon", "CWeapon::weaponAmmoTotal() -> 50",
        "CPed::pedCurrentWeaponSlot() -> 2", "CPed::pedWeaponInSlot(2) -> CWeapon", "CWeapon::weaponAmmoInClip() -> 7",
        "stFontInfo::Print(\"43-7\", 0xFFFFFFFF, 505, 66, false, false, {0, 0, 0, 0}) -> true",
    };
    EXPECT_EQ(joined(slot), joined(expected));
}

TEST(WeaponSlot, CounterArithmeticIsPlain32Bit) {
    struct Case {
        const char* ammo;
        const char* counter;
    };
    const Case cases[] = {
        {"set clip 5\nset total 0\n", "-5-5"},
        {"set clip 0\nset total 0\n", "0-0"},
        {"set clip -2147483648\nset total 2147483647\n", "-1--2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ammo);
        EXPECT_EQ(counterOf(slotCalls(std::string("set weapon 31\n") + c.ammo)), c.counter);
    }
}

TEST(WeaponSlot, IconIsSquareByScreenWidthAndNullIdsDrawNothing) {
    struct Case {
        const char* setup;
        const char* icon;
    };
    const Case cases[] = {
        {"screen 640 448\nset weapon 0\n", "SFRender::DrawTexture(texture#1, 503, 12, 42, 42, 0, 0xFFFFFFFF) -> true"},
        {"screen 1024 768\nset weapon 46\n", "SFRender::DrawTexture(texture#44, 805, 21, 68, 68, 0, 0xFFFFFFFF) -> true"},
        {"screen 1366 768\nset weapon 1\n", "SFRender::DrawTexture(texture#2, 1074, 21, 91, 91, 0, 0xFFFFFFFF) -> true"},
        {"screen 1920 1080\nset weapon 44\n", "SFRender::DrawTexture(texture#42, 1509, 29, 128, 128, 0, 0xFFFFFFFF) -> true"},
        {"screen 1920 1440\nset weapon 45\n", "SFRender::DrawTexture(texture#43, 1509, 39, 128, 128, 0, 0xFFFFFFFF) -> true"},
        {"set weapon 19\n", "SFRender::DrawTexture(null, 1509, 29, 128, 128, 0, 0xFFFFFFFF) -> true"},
        {"set weapon 21\n", "SFRender::DrawTexture(null, 1509, 29, 128, 128, 0, 0xFFFFFFFF) -> true"},
        {"set weapon 47\n", "SFRender::DrawTexture(null, 1509, 29, 128, 128, 0, 0xFFFFFFFF) -> true"},
        {"set weapon 255\n", "SFRender::DrawTexture(null, 1509, 29, 128, 128, 0, 0xFFFFFFFF) -> true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        auto slot = slotCalls(c.setup);
        ASSERT_GE(slot.size(), 2u);
        EXPECT_EQ(slot[1], c.icon);
    }
}

TEST(WeaponSlot, AnchorsMoveOnlyTheirOwnElement) {
    std::string settings = defaultSettings();
    settings.replace(settings.find("ammoX=505"), 9, "ammoX=10");
    auto lines = calls(section(runTrace("icons\n" + writeSettings(settings) +
                                        "screen 640 448\nset weapon 31\nload\nmainloop\nframe\n"),
                               ">> frame 1"));
    std::string all = joined(lines);
    EXPECT_NE(all.find("SFRender::DrawTexture(texture#29, 503, 12, 42, 42"), std::string::npos);
    EXPECT_NE(all.find("stFontInfo::Print(\"0-0\", 0xFFFFFFFF, 10, 66,"), std::string::npos);
}

TEST(IconTextures, LoadsTheFortyFiveFilesInTableOrder) {
    auto lines = linesStarting(runTrace(shippedGame("", "")), "SFRender::LoadTextureFromFile(");
    const char* const files[45] = {
        "fist", "brassknuckleicon", "golfclubicon", "nitestickicon", "knifecuricon", "baticon", "shovelicon",
        "poolcueicon", "katanaicon", "chnsawicon", "pd", "sv", "lb", "wd", "floweraicon", "caneicon",
        "grenadeicon", "teargasicon", "molotovicon", "colt45icon", "silencedicon", "desert_eagleicon",
        "chromegunicon", "sawnofficon", "shotgspaicon", "micro_uziicon", "mp5lngicon", "ak47icon", "m4icon",
        "tec9icon", "cuntgunicon", "snipericon", "rocketlaicon", "heatseekicon", "flameicon", "minigunicon",
        "satchelicon", "bombicon", "spraycanicon", "fire_exicon", "cameraicon", "nvgogglesicon", "nvgogglesicon",
        "paraicon", "star",
    };
    ASSERT_EQ(lines.size(), 45u);
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(lines[i], std::string("SFRender::LoadTextureFromFile(\"SAMPFUNCS\\\\weapons_icons\\\\") + files[i] +
                                ".png\") -> texture#" + std::to_string(i + 1));
    }
}

TEST(IconTextures, MissingFilesGiveNullHandlesOnlyForTheirIds) {
    // Without the goggles icon both ids 44 and 45 are null; without the star no star is drawn.
    auto lines = runTrace(shippedGame("remove SAMPFUNCS\\weapons_icons\\nvgogglesicon.png\n"
                               "remove SAMPFUNCS\\weapons_icons\\star.png\nset wanted 3\nset weapon 44\n",
                               "frame\nset weapon 45\nframe\nset weapon 43\nframe\n"));
    auto loads = linesStarting(lines, "SFRender::LoadTextureFromFile(");
    int nulls = 0;
    for (const std::string& line : loads) nulls += line.find("-> null") != std::string::npos;
    EXPECT_EQ(nulls, 3);
    EXPECT_NE(loads[41].find("nvgogglesicon.png\") -> null"), std::string::npos);
    EXPECT_NE(loads[42].find("nvgogglesicon.png\") -> null"), std::string::npos);
    EXPECT_NE(loads[44].find("star.png\") -> null"), std::string::npos);
    for (const char* frame : {">> frame 1", ">> frame 2"}) {
        auto drawn = linesStarting(calls(section(lines, frame)), "SFRender::DrawTexture(");
        // The icon and three stars, all with null handles.
        ASSERT_EQ(drawn.size(), 4u);
        for (const std::string& line : drawn) EXPECT_EQ(line.rfind("SFRender::DrawTexture(null,", 0), 0u) << line;
    }
    auto third = linesStarting(calls(section(lines, ">> frame 3")), "SFRender::DrawTexture(texture#41,");
    EXPECT_EQ(third.size(), 1u);
}

TEST(IconTextures, ReloadReplacesEveryHandleAndAnnouncesOnce) {
    auto lines = runTrace(shippedGame("set weapon 46\n", "chat /hudreload\nchat /hudreload now please\nframe\n"));
    auto firstReload = calls(section(lines, ">> chat \"/hudreload\""));
    ASSERT_EQ(linesStarting(firstReload, "SFRender::LoadTextureFromFile(").size(), 45u);
    EXPECT_EQ(firstReload.back(), "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}HUD Reloaded\")");
    EXPECT_EQ(linesStarting(firstReload, "stChatInfo::AddChatMessage").size(), 1u);
    // Start-up's 45 and two reloads: 135 loads; the frame uses the last set.
    EXPECT_EQ(linesStarting(lines, "SFRender::LoadTextureFromFile(").size(), 135u);
    auto frame = calls(section(lines, ">> frame 1"));
    EXPECT_EQ(linesStarting(frame, "SFRender::DrawTexture(texture#134,").size(), 1u);
}

// The placeholders follow the plugin's own icon table as the plugin uses
// it: for every weapon id, the file whose texture the frame draws is the
// one the simulator names for that weapon and has a placeholder of.
TEST(WeaponSlot, ThePlaceholdersFollowTheFilesThePluginDraws) {
    std::string steps;
    for (int id = -1; id <= 48; ++id) steps += "set weapon " + std::to_string(id & 0xFF) + "\nframe\n";
    Trace trace = runCalls(shippedGame("", steps));
    std::vector<std::string> loaded;  // texture#N is the N-th load
    for (const sim::TraceCall& load : callsOf(trace, "LoadTextureFromFile")) {
        std::string path = load.arguments[0];
        loaded.push_back(path.substr(path.rfind('\\') + 1, path.size() - path.rfind('\\') - 2));
    }
    std::vector<std::string> distinct;
    for (const std::string& name : loaded) {
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(name);
    }
    EXPECT_EQ(distinct, picture::placeholderIconFileNames());
    for (int id = -1; id <= 48; ++id) {
        SCOPED_TRACE(id & 0xFF);
        Trace frame = sectionOf(trace, ">> frame " + std::to_string(id + 2));
        const std::string texture = callsOf(frame, "DrawTexture").at(0).arguments[0];
        const char* named = picture::weaponIconFileName(id & 0xFF);
        if (texture == "null") {
            EXPECT_EQ(named, nullptr);
            continue;
        }
        ASSERT_NE(named, nullptr);
        const size_t number = std::stoul(texture.substr(texture.find('#') + 1));
        EXPECT_EQ(loaded.at(number - 1), named);
        EXPECT_FALSE(picture::makePlaceholderIcon(named).rgba.empty());
    }
}

