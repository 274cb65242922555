// The real settings service over the per-user registry.
#pragma once

#include "Services/ISettingsStore.h"

namespace svc {

class SettingsStore final : public ISettingsStore {
public:
    wxString GetString(const wxString& section, const wxString& key, const wxString& def) override;
    bool WriteString(const wxString& section, const wxString& key, const wxString& value) override;
    LONG GetInt(const wxString& section, const wxString& key, LONG def) override;
    bool WriteInt(const wxString& section, const wxString& key, LONG value) override;
    int16_t GetBinary(const wxString& section, const wxString& key, void* buffer, DWORD size) override;
    int16_t WriteBinary(const wxString& section, const wxString& key, const void* buffer,
                        DWORD size) override;
    bool DeleteValue(const wxString& section, const wxString& key) override;
};

// The factory's creator of SettingsService: fails when the registry file cannot be opened or created.
Creation CreateSettingsStoreService();

} // namespace svc
