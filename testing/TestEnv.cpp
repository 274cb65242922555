#include "testing/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace suitetest {
namespace {

std::string g_root;
int g_counter = 0;

void MakeDir(const fs::path& p) {
    fs::create_directories(p);
    ::chmod(p.c_str(), 0700);
}

} // namespace

void IsolateProcess() {
    std::string tmpl = (fs::temp_directory_path() / "suitetest-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create the test folder");
    g_root = tmpl;
    const fs::path root(g_root);
    const struct {
        const char* var;
        const char* sub;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "home/.config"},
                   {"XDG_DATA_HOME", "home/.local/share"},
                   {"XDG_CACHE_HOME", "home/.cache"},
                   {"XDG_STATE_HOME", "home/.local/state"},
                   {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& f : folders) {
        MakeDir(root / f.sub);
        ::setenv(f.var, (root / f.sub).c_str(), 1);
    }
    ::setenv(kRegistryEnv, (root / "registry.sqlite").c_str(), 1);
    // Keep tests away from the user's session bus and with it the user's keyring.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void CleanUpProcess() {
    if (g_root.empty())
        return;
    std::error_code ec;
    fs::remove_all(g_root, ec);
    g_root.clear();
}

const std::string& TempRoot() { return g_root; }

std::string MakeTempDir(const std::string& hint) {
    fs::path p = fs::path(g_root) / (hint + "-" + std::to_string(++g_counter));
    MakeDir(p);
    return p.string();
}

} // namespace suitetest
