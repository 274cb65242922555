/*
 * Forwards the host's update-support calls to one CAutoUpdater that each support object holds by
 * value, so every object the factory makes starts with an updater of its own.
 */
#include "Hostmain/CaretakerSupport.h"

#include "Caretaker/AutoUpdater.h"

namespace {

class CaretakerUpdateSupport : public CHostUpdateSupport {
public:
    int CheckForUpdate(HWND owner, const wxString& location) override {
        return m_updater.CheckForUpdate(owner, location);
    }
    bool IsUpgradeNeeded() override { return m_updater.IsUpgradeNeeded(); }

private:
    CAutoUpdater m_updater;
};

} // namespace

std::unique_ptr<CHostUpdateSupport> MakeCaretakerUpdateSupport() {
    return std::make_unique<CaretakerUpdateSupport>();
}
