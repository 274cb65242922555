// Every test process runs in a private world: its own HOME, XDG folders and settings file,
// created before the first test and removed at exit.
#pragma once

#include <functional>
#include <string>

namespace suitetest {

// Creates the private folders and points the environment at them. Called by the test mains.
void IsolateProcess();
// Removes what IsolateProcess created.
void CleanUpProcess();
// Points the environment at fresh private folders for the test about to run, so that tests run in one
// process share no files or settings.
void IsolateTest();

// Makes a message box, modal dialog or wx assertion that the running test did not answer fail the test
// instead of blocking or passing unseen. Called by the test mains once wx is up.
void InstallTestGuards();

// Runs the wx event loop until done() is true or limitMs have passed; returns done(). For GUI tests that wait
// for timers, posted messages or windows.
bool RunEventLoopUntil(const std::function<bool()>& done, int limitMs = 10000);

// The private root folder of this test process (HOME lies inside it).
const std::string& TempRoot();
// A fresh empty folder inside the private root.
std::string MakeTempDir(const std::string& hint = "dir");

// The environment variable that points the settings store at its file.
inline constexpr const char* kRegistryEnv = "VANTREL_REGISTRY_FILE";

} // namespace suitetest
