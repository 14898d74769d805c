// The loader and the little the plugin module shows of itself: its entry
// function and its inspection entry, nothing else by name.
#include <gtest/gtest.h>

#include "platform/plugin_module.h"
#include "plugin/inspection.h"
#include "sim/host_state.h"

// The fixture has a namespace of its own rather than an anonymous one: the
// test classes deriving from it are not in an anonymous namespace, which
// g++ warns of where this file is included into a unity source.
namespace plugin_module_test {

// Opens the built plugin without attaching it: only its static
// initialisation runs.
class OpenedPlugin : public testing::Test {
protected:
    void SetUp() override {
        sim::resetState();
        std::string error;
        ASSERT_TRUE(platform::openPlugin(platform::builtPluginPath(), module, error)) << error;
    }
    void TearDown() override {
        platform::closePlugin(module);
        sim::forgetPlugin();
        sim::resetState();
    }
    platform::PluginModule module;
};

}  // namespace plugin_module_test

using plugin_module_test::OpenedPlugin;

TEST_F(OpenedPlugin, TheInspectionEntryShowsTheBuiltInLayoutAndFlags) {
    ASSERT_NE(module.entry, nullptr);
    ASSERT_NE(module.layout, nullptr);
    ASSERT_NE(module.showTime, nullptr);
    ASSERT_NE(module.moveMode, nullptr);
    for (const LayoutEntry& entry : layoutEntries) {
        EXPECT_EQ(module.layout->*entry.field, entry.builtIn) << entry.key;
    }
    EXPECT_EQ(*module.showTime, clockBuiltIn);
    EXPECT_FALSE(*module.moveMode);
    EXPECT_EQ(sim::state().pluginModule, module.handle);
}

TEST_F(OpenedPlugin, ExportsNoInternalsByName) {
    for (const char* internal : {"hudLayout", "showTime", "moveMode", "hostApi", "started", "hudFont", "onMainLoop"}) {
        EXPECT_EQ(platform::findSymbol(module.handle, internal), nullptr) << internal;
    }
    EXPECT_NE(platform::findSymbol(module.handle, inspectionEntryName), nullptr);
}

TEST(PluginModule, AMissingModuleIsAnErrorWithAReason) {
    platform::PluginModule module;
    std::string error;
    EXPECT_FALSE(platform::openPlugin("/nonexistent/kelvo.so", module, error));
    EXPECT_NE(error.find("kelvo.so"), std::string::npos) << error;
    EXPECT_EQ(module.handle, nullptr);
    EXPECT_EQ(sim::state().pluginModule, nullptr);
}
