// The outside update-check service (UpdateCheckService): whether the installation is out of date.
#pragma once

#include "Platform/Types.h"
#include "Services/ServiceFactory.h"

namespace svc {

class IUpdateCheck : public IService {
public:
    // Stores 0 in *updateNeeded when every file is up to date, nonzero otherwise.
    virtual HRESULT CheckForUpdates(LONG* updateNeeded) = 0;
};

} // namespace svc
