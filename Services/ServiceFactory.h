// The one factory of the outside services: every user creates its own service object by the service's name
// or class id and owns it. Tests put fakes or failures in place through the same factory.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include <wx/string.h>

#include "Platform/Types.h"

namespace svc {

// A service's identity: the name and the class id callers create it by.
struct ServiceId {
    std::string_view name;
    std::string_view classId;
};

inline constexpr ServiceId BandPlanService{"BandPlanService", "{42225985-AE1D-4A1C-99A6-4D4C259C9052}"};
inline constexpr ServiceId SettingsService{"SettingsService", "{B073E9BE-21A6-4B6F-95EE-7C0553C9E8F5}"};
inline constexpr ServiceId SerialPortService{"SerialPortService", "{B7382CA9-AB09-4C43-9BC1-B015E70CB062}"};
inline constexpr ServiceId UsbCableService{"UsbCableService", "{B54D58DA-1FB7-4F07-BE7E-6946916522A0}"};
inline constexpr ServiceId UpdateCheckService{"UpdateCheckService", "{EBD5758B-C0C2-4A73-BC03-651AA7C31B32}"};

// The base of every service interface: owned through it, asked for its interface with dynamic_cast.
class IService {
public:
    virtual ~IService();
};

// What one creation gives: the object, or a failure code with the error's description (may be empty).
struct Creation {
    std::unique_ptr<IService> service;
    HRESULT code = S_OK;
    wxString description;

    Creation() = default;
    // A created object.
    template <class T> Creation(std::unique_ptr<T> made) : service(std::move(made)) {}
    // A failed creation.
    static Creation Failure(HRESULT code, const wxString& description = wxString());
};

// Makes one object of a service.
using Creator = std::function<Creation()>;

// The result of creating a service as interface I: a null service always comes with a failure code.
template <class I> struct Created {
    std::unique_ptr<I> service;
    HRESULT code = S_OK;
    wxString description;

    explicit operator bool() const { return service != nullptr; }
    I* operator->() const { return service.get(); }
};

// Creates the service named by name or class id (either case), as the creator gives it.
Creation CreateServiceObject(std::string_view nameOrClassId);

// Creates the service and asks it for interface I; E_NOINTERFACE when the object does not have it.
template <class I> Created<I> CreateService(std::string_view nameOrClassId) {
    Creation made = CreateServiceObject(nameOrClassId);
    Created<I> result;
    result.code = made.code;
    result.description = std::move(made.description);
    if (!made.service) {
        if (SUCCEEDED(result.code))
            result.code = E_FAIL;
        return result;
    }
    if (auto* wanted = dynamic_cast<I*>(made.service.get())) {
        made.service.release();
        result.service.reset(wanted);
        result.code = S_OK;
        return result;
    }
    result.code = E_NOINTERFACE;
    result.description = "No such interface supported";
    return result;
}

// Creates a known service as interface I.
template <class I> Created<I> CreateService(const ServiceId& id) {
    return CreateService<I>(id.name);
}

// Makes the real creator of a service known; a library that implements a service calls it once at load.
void RegisterService(const ServiceId& id, Creator creator);

// For tests: while it lives, creating the service runs the given creator (a fake) or fails with a code;
// on destruction the creator it replaced is back.
class ScopedServiceOverride {
public:
    // Creations of the service run creator.
    ScopedServiceOverride(const ServiceId& id, Creator creator);
    // Creations of the service fail with code and description.
    ScopedServiceOverride(const ServiceId& id, HRESULT code, const wxString& description = wxString());
    ~ScopedServiceOverride();
    ScopedServiceOverride(const ScopedServiceOverride&) = delete;
    ScopedServiceOverride& operator=(const ScopedServiceOverride&) = delete;

private:
    ServiceId m_id;
    Creator m_previous;
};

} // namespace svc
