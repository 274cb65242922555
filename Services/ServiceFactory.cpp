/*
 * Keeps a table of creator functions by service name and runs the matching one whenever a service
 * object is wanted. RegisterService and ScopedServiceOverride both change the table through Swap,
 * and CreateServiceObject reads it under the same lock. Names and class ids are first resolved
 * against a fixed list of known services.
 */
#include "Services/ServiceFactory.h"

#include <map>
#include <mutex>

#include "Services/BandPlan.h"
#include "Services/SettingsStore.h"

namespace svc {
namespace {

// A service absent from this list cannot be created, even if a creator was registered for it.
const ServiceId kKnown[] = {BandPlanService, SettingsService, SerialPortService, UsbCableService,
                            UpdateCheckService};

// The real creators, by service name; services built into this library are there from the start.
struct Table {
    std::mutex lock;
    std::map<std::string, Creator> creators{{std::string(SettingsService.name), CreateSettingsStoreService},
                                            {std::string(BandPlanService.name), CreateBandPlanService}};
};

Table& Creators() {
    // Built on first use, so registrations that run during static initialization find it ready.
    static Table table;
    return table;
}

bool SameText(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal would read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return wxTolower(x) == wxTolower(y); });
}

const ServiceId* Find(std::string_view nameOrClassId) {
    for (const ServiceId& id : kKnown)
        if (SameText(id.name, nameOrClassId) || SameText(id.classId, nameOrClassId))
            return &id;
    return nullptr;
}

Creator Swap(const ServiceId& id, Creator creator) {
    Table& t = Creators();
    std::lock_guard guard(t.lock);
    // A service without a creator gets an empty slot here, so Swap returns an empty creator;
    // swapping that back in makes the service unregistered again.
    Creator& slot = t.creators[std::string(id.name)];
    std::swap(slot, creator);
    return creator;
}

} // namespace

IService::~IService() = default;

Creation Creation::Failure(HRESULT code, const wxString& description) {
    Creation c;
    c.code = code;
    c.description = description;
    return c;
}

Creation CreateServiceObject(std::string_view nameOrClassId) {
    const ServiceId* id = Find(nameOrClassId);
    Creator creator;
    if (id) {
        Table& t = Creators();
        std::lock_guard guard(t.lock);
        if (auto it = t.creators.find(std::string(id->name)); it != t.creators.end())
            creator = it->second;
    }
    // Covers an unknown name, a missing entry and an empty creator alike.
    if (!creator)
        return Creation::Failure(REGDB_E_CLASSNOTREG, "Class not registered");
    // The creator runs unlocked: it may create other services.
    Creation made = creator();
    // Keeps a null service from travelling with a success code.
    if (!made.service && SUCCEEDED(made.code))
        made.code = E_FAIL;
    return made;
}

void RegisterService(const ServiceId& id, Creator creator) {
    Swap(id, std::move(creator));
}

ScopedServiceOverride::ScopedServiceOverride(const ServiceId& id, Creator creator)
    : m_id(id), m_previous(Swap(id, std::move(creator))) {}

ScopedServiceOverride::ScopedServiceOverride(const ServiceId& id, HRESULT code, const wxString& description)
    : ScopedServiceOverride(id, [code, description] { return Creation::Failure(code, description); }) {}

// Overrides of the same service must end in reverse order, as nested scopes do; otherwise the
// later one would put an already ended override back.
ScopedServiceOverride::~ScopedServiceOverride() {
    Swap(m_id, std::move(m_previous));
}

} // namespace svc
