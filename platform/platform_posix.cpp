// The system calls of platform.h on Linux and other POSIX systems.
#include <dlfcn.h>
#include <sys/mman.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/platform.h"

namespace platform {

// dlopen knows no entry function: the loader's caller attaches and detaches.
const bool loaderCallsEntry = false;

void* openModule(const std::string& path, ModuleArrived arrived, std::string& error) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return nullptr;
    }
    if (!arrived(module, error)) {
        dlclose(module);
        return nullptr;
    }
    return module;
}

void* findSymbol(void* module, const char* name) {
    return dlsym(module, name);
}

void closeModule(void* module) {
    dlclose(module);
}

// Once installed, the module sits at a fixed place relative to the runner;
// in the build tree it is where the build wrote it.
std::string builtPluginPath() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = self.parent_path() / KELVO_INSTALLED_PLUGIN_PATH;
        if (std::filesystem::exists(installed, error)) return installed.lexically_normal().string();
    }
    return KELVO_PLUGIN_PATH;
}

bool mapFixedMemory(uintptr_t address, size_t size) {
    void* wanted = reinterpret_cast<void*>(address);
    void* got = mmap(wanted, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == wanted) return true;
    // Kernels before 4.17 take the flag as a hint and map elsewhere.
    if (got != MAP_FAILED) munmap(got, size);
    return false;
}

std::string makeTemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

}  // namespace platform
