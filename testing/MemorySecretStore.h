// A secret store for tests that keeps secrets in memory; install it with plat::ScopedSecretStore.
#pragma once

#include <map>
#include <utility>

#include "Platform/SecretStore.h"

namespace suitetest {

// Keeps secrets in a map keyed by service and account together, so the same account name under two
// services holds two separate secrets. Store replaces an earlier secret for the pair. Lookup
// writes to its output only when the pair is found, and Remove reports NotFound when there was
// nothing to erase.
class MemorySecretStore : public plat::ISecretStore {
public:
    plat::SecretStatus Store(const wxString& service, const wxString& account,
                             const wxString& secret) override {
        m_secrets[{service, account}] = secret;
        return plat::SecretStatus::Ok;
    }
    plat::SecretStatus Lookup(const wxString& service, const wxString& account, wxString& secret) override {
        auto it = m_secrets.find({service, account});
        if (it == m_secrets.end())
            return plat::SecretStatus::NotFound;
        secret = it->second;
        return plat::SecretStatus::Ok;
    }
    plat::SecretStatus Remove(const wxString& service, const wxString& account) override {
        return m_secrets.erase({service, account}) ? plat::SecretStatus::Ok : plat::SecretStatus::NotFound;
    }

private:
    std::map<std::pair<wxString, wxString>, wxString> m_secrets;
};

} // namespace suitetest
