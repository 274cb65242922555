// Every test process runs in a private world: its own HOME, XDG folders and settings file,
// created before the first test and removed at exit.
#pragma once

#include <string>

namespace suitetest {

// Creates the private folders and points the environment at them. Called by the test mains.
void IsolateProcess();
// Removes what IsolateProcess created.
void CleanUpProcess();

// The private root folder of this test process (HOME lies inside it).
const std::string& TempRoot();
// A fresh empty folder inside the private root.
std::string MakeTempDir(const std::string& hint = "dir");

// The environment variable that points the settings store at its file.
inline constexpr const char* kRegistryEnv = "VANTREL_REGISTRY_FILE";

} // namespace suitetest
