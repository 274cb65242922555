// Passwords and keys live in the user's keyring (the desktop's secret service), never in the settings store.
// Where no keyring runs nothing is stored and the caller is told so: it asks the user again next time.
#pragma once

#include <memory>

#include <wx/string.h>

namespace plat {

enum class SecretStatus {
    Ok,        // done
    NotFound,  // no secret is kept for that service and account
    NoKeyring, // no keyring service runs: nothing was stored or read
    Failed     // the keyring refused (locked and not unlocked, or another error)
};

class ISecretStore {
public:
    virtual ~ISecretStore();
    // Keeps the secret of an account at a service, replacing one kept before.
    virtual SecretStatus Store(const wxString& service, const wxString& account, const wxString& secret) = 0;
    // Reads the secret of an account at a service into secret (left alone unless Ok).
    virtual SecretStatus Lookup(const wxString& service, const wxString& account, wxString& secret) = 0;
    // Forgets the secret of an account at a service.
    virtual SecretStatus Remove(const wxString& service, const wxString& account) = 0;
};

// The store of this process: the user's keyring, or what a ScopedSecretStore put in place.
ISecretStore& Secrets();

// For tests: while it lives, Secrets() is the given store (an in-memory one); then the previous one is back.
class ScopedSecretStore {
public:
    explicit ScopedSecretStore(std::unique_ptr<ISecretStore> store);
    ~ScopedSecretStore();
    ScopedSecretStore(const ScopedSecretStore&) = delete;
    ScopedSecretStore& operator=(const ScopedSecretStore&) = delete;

private:
    std::unique_ptr<ISecretStore> m_store;
    ISecretStore* m_previous;
};

} // namespace plat
