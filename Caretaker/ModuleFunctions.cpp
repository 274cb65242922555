/*
 * Turns flat calls from setup programs into work on a CCaretaker and hands the answer back as a
 * number or in the caller's buffer. The 16-bit and 8-bit forms convert their texts with Wide or
 * Narrow and mostly meet in the shared helpers Install, Remove and InstalledNames. No state passes
 * between calls through this code, so Init comes before any other use of a CCaretaker each time.
 */
#include "Caretaker/ModuleFunctions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Caretaker/Caretaker.h"
#include "Platform/Ansi.h"
#include "Platform/Packed.h"

int nCaretaker = 0;

namespace {

constexpr int kDone = 42;

wxString Wide(const char16_t* text) {
    return text ? plat::FromUtf16(text) : wxString();
}

wxString Narrow(const char* text) {
    return text ? plat::AnsiToString(text) : wxString();
}

void CopyOut(const wxString& text, char16_t* out, size_t room) {
    if (!out)
        return;
    const std::u16string units = plat::ToUtf16(text);
    // room counts the terminator too: with 260, a folder of 300 units is cut to 259 and the zero
    // goes to index 259. A room of 0 would wrap round, so it must be at least 1.
    const size_t n = std::min(units.size(), room - 1);
    std::copy_n(units.data(), n, out);
    out[n] = 0;
}

void CopyOut(const wxString& text, char* out, size_t room) {
    if (!out)
        return;
    const std::string bytes = plat::StringToAnsi(text);
    const size_t n = std::min(bytes.size(), room - 1);
    std::memcpy(out, bytes.data(), n);
    out[n] = 0;
}

wxString InstalledNames(int& count) {
    CCaretaker caretaker;
    caretaker.Init();
    wxString joined;
    count = 0;
    // An empty name ends the walk. The separator goes in before each name but the first, so A and
    // B give "A|B" and a count of 2.
    for (wxString name = caretaker.GetFirstModuleName(); !name.empty();
         name = caretaker.GetNextModuleName()) {
        if (count++ > 0)
            joined += "|";
        joined += name;
    }
    return joined;
}

int Install(const wxString& name, const wxString& folder) {
    CCaretaker caretaker;
    caretaker.Init();
    caretaker.AddNewModule(name, folder, true, false);
    return kDone;
}

int Remove(const wxString& name) {
    CCaretaker caretaker;
    caretaker.Init();
    caretaker.RemoveModule(name);
    return kDone;
}

} // namespace

int GetModulePath(const char16_t* name, char16_t* folder) {
    CCaretaker caretaker;
    caretaker.Init();
    CopyOut(caretaker.FindModulePath(Wide(name)), folder, kModulePathBuffer);
    return 1;
}

int GetModulePathA(const char* name, char* folder) {
    CCaretaker caretaker;
    caretaker.Init();
    CopyOut(caretaker.FindModulePath(Narrow(name)), folder, kModulePathBuffer);
    return 1;
}

int GetInstalledModules(char16_t* names) {
    int count = 0;
    CopyOut(InstalledNames(count), names, kInstalledModulesBuffer);
    // The number is that of all names found, even if the text was cut or names is null.
    return count;
}

int GetInstalledModulesA(char* names) {
    int count = 0;
    CopyOut(InstalledNames(count), names, kInstalledModulesBuffer);
    return count;
}

int InstallNewModule(const char16_t* name, const char16_t* folder) {
    return Install(Wide(name), Wide(folder));
}

int InstallNewModuleEx(const char16_t* name, const char16_t* folder) {
    return Install(Wide(name), Wide(folder));
}

int InstallNewModuleExEx(const char* name, const char* folder) {
    return Install(Narrow(name), Narrow(folder));
}

int RemoveModule(const char16_t* name) {
    return Remove(Wide(name));
}

int RemoveModuleA(const char* name) {
    return Remove(Narrow(name));
}

int RemoveModuleEx(const char16_t* name) {
    CCaretaker caretaker;
    caretaker.Init();
    caretaker.RemoveModule(Wide(name));
    if (caretaker.GetModuleCount() == 1 && caretaker.DeleteModuleFile() == 0)
        return 1;
    return kDone;
}

int BuildUpdateRegistry() {
    return kDone;
}

int RemoveUpdateKey() {
    return 0;
}
