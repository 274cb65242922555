// Plain functions over the installed-module file, for setup programs and tools that install, remove or
// look up a radio programming module. Each call makes and initialises its own CCaretaker.
//
// Output buffers: a folder needs room for 260 UTF-16 units (bytes in the 8-bit forms), the joined names for
// 2048; longer results are cut to fit, always zero-terminated. A null name counts as empty, a null buffer
// receives nothing. 8-bit texts are in the suite's 8-bit code page (Windows-1252).
#pragma once

#include <cstddef>

inline constexpr size_t kModulePathBuffer = 260;
inline constexpr size_t kInstalledModulesBuffer = 2048;

extern "C" {

// The folder of an installed module, or an empty text. Returns 1.
int GetModulePath(const char16_t* name, char16_t* folder);
int GetModulePathA(const char* name, char* folder);
// The installed modules' names in list order, joined with "|". Returns their number.
int GetInstalledModules(char16_t* names);
int GetInstalledModulesA(char* names);
// Adds (or updates) an installed module. Return 42.
int InstallNewModule(const char16_t* name, const char16_t* folder);
int InstallNewModuleEx(const char16_t* name, const char16_t* folder);
int InstallNewModuleExEx(const char* name, const char* folder);
// Removes a module; when no module is left, also the module file: then 1, else 42.
int RemoveModuleEx(const char16_t* name);
// Removes a module. Returns 42.
int RemoveModuleA(const char* name);
// Kept for setup programs: there is nothing to do. Return 42 and 0.
int BuildUpdateRegistry();
int RemoveUpdateKey();

// Nothing reads or writes it; setup programs may look for it.
extern int nCaretaker;
}

// Removes a module. Returns 42. (C++ linkage, as setup programs bind it.)
int RemoveModule(const char16_t* name);
