// Shared by the host's tests: a program folder with the test radio module, the module's event log, and the
// X11 look-ups with which tests find and close the windows of a host running in another process.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/TestEnv.h"
#include "testing/X11Windows.h"

namespace hosttest {

namespace fs = std::filesystem;

// A fresh folder holding the named test modules (file names as built: "TestRadio_V5.so").
inline std::string MakeModuleFolder(const std::vector<std::string>& modules) {
    const std::string folder = suitetest::MakeTempDir("program");
    for (const std::string& m : modules)
        fs::copy_file(fs::path(HOST_TEST_MODULES) / m, fs::path(folder) / m);
    return folder;
}

// Points the test module's event log at a fresh file and returns its path.
inline std::string StartModuleLog() {
    const std::string log = suitetest::MakeTempDir("log") + "/events.txt";
    ::setenv("HOST_TEST_LOG", log.c_str(), 1);
    return log;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline int CountLines(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines)
        n += l == text;
    return n;
}

using suitetest::X11Windows;

} // namespace hosttest
