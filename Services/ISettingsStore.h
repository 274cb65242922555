// Named settings by section and key, kept in the per-user registry: the value of section S and key K is the
// registry value K of the key "Software\Vantrel V5\S\Settings", which other code reads and writes directly.
#pragma once

#include <wx/string.h>

#include "Platform/Types.h"
#include "Services/ServiceFactory.h"

namespace svc {

inline constexpr const char* ISettingsStoreId = "{2B1722C8-06DF-4178-A20C-49C7D88899C1}";

// The registry key that holds the values of a section ("Wavesmith", "Yaesu\FTM-300 Wavesmith", ...).
wxString SettingsKeyOf(const wxString& section);

class ISettingsStore : public IService {
public:
    // The text value, or def when it is absent or not a text.
    virtual wxString GetString(const wxString& section, const wxString& key, const wxString& def) = 0;
    // Stores a text value; false when the store could not be written.
    virtual bool WriteString(const wxString& section, const wxString& key, const wxString& value) = 0;
    // The 32-bit integer value, or def when it is absent or not an integer.
    virtual LONG GetInt(const wxString& section, const wxString& key, LONG def) = 0;
    // Stores a 32-bit integer value; false when the store could not be written.
    virtual bool WriteInt(const wxString& section, const wxString& key, LONG value) = 0;
    // Copies a binary value of at most size bytes into buffer; nonzero when it did (a missing, larger or
    // non-binary value leaves the buffer untouched and gives 0).
    virtual int16_t GetBinary(const wxString& section, const wxString& key, void* buffer, DWORD size) = 0;
    // Stores size bytes as a binary value; nonzero when stored.
    virtual int16_t WriteBinary(const wxString& section, const wxString& key, const void* buffer,
                                DWORD size) = 0;
    // Removes a value; false when it was not there or could not be removed.
    virtual bool DeleteValue(const wxString& section, const wxString& key) = 0;
};

} // namespace svc
