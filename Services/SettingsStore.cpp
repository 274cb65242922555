#include "Services/SettingsStore.h"

#include "Platform/Registry.h"

namespace svc {

using plat::Registry;

wxString SettingsKeyOf(const wxString& section) {
    return wxString::Format("Software\\%s\\%s\\Settings", "Vantrel V5", section);
}

wxString SettingsStore::GetString(const wxString& section, const wxString& key, const wxString& def) {
    return Registry::User().ReadString(SettingsKeyOf(section), key).value_or(def);
}

bool SettingsStore::WriteString(const wxString& section, const wxString& key, const wxString& value) {
    return Registry::User().WriteString(SettingsKeyOf(section), key, value);
}

LONG SettingsStore::GetInt(const wxString& section, const wxString& key, LONG def) {
    const auto v = Registry::User().ReadDword(SettingsKeyOf(section), key);
    return v ? static_cast<LONG>(*v) : def;
}

bool SettingsStore::WriteInt(const wxString& section, const wxString& key, LONG value) {
    return Registry::User().WriteDword(SettingsKeyOf(section), key, static_cast<DWORD>(value));
}

int16_t SettingsStore::GetBinary(const wxString& section, const wxString& key, void* buffer, DWORD size) {
    const auto v = Registry::User().ReadBinary(SettingsKeyOf(section), key);
    if (!v || v->size() > size || (!buffer && !v->empty()))
        return 0;
    std::copy(v->begin(), v->end(), static_cast<BYTE*>(buffer));
    return 1;
}

int16_t SettingsStore::WriteBinary(const wxString& section, const wxString& key, const void* buffer,
                                   DWORD size) {
    if (!buffer && size)
        return 0;
    return Registry::User().WriteBinary(SettingsKeyOf(section), key, buffer, size) ? 1 : 0;
}

bool SettingsStore::DeleteValue(const wxString& section, const wxString& key) {
    return Registry::User().DeleteValue(SettingsKeyOf(section), key);
}

Creation CreateSettingsStoreService() {
    // A store that another process keeps locked, or that cannot be used at all, answers every read with the
    // caller's default and keeps no write: that is what the program then runs on, and the host says why once.
    return std::make_unique<SettingsStore>();
}

} // namespace svc
