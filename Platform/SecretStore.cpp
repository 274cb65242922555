/*
 * Stores, looks up and removes passwords in the desktop keyring through libsecret. Each operation
 * first checks that a session bus exists, then makes one blocking call, and Outcome turns the
 * result into a status. Secrets() hands out the current store, which is the keyring unless a
 * ScopedSecretStore has put another in its place.
 */
#include "Platform/SecretStore.h"

#include <cstdlib>
#include <filesystem>

#include <libsecret/secret.h>

namespace plat {
namespace {

// Our passwords, found by service and account.
const SecretSchema* PasswordSchema() {
    // Static because libsecret gets a pointer to it. The zeroed rest of the attributes ends the
    // list. With these flags the schema name is part of the match, so changing it would hide
    // passwords already stored.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.vantrel.V5.Password";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Without a session bus there is no keyring; asking libsecret then could start a bus of its own.
bool SessionBusExists() {
    // A variable that is set but empty counts as unset.
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // With an error code, is_socket returns false for a missing path instead of throwing.
    return runtime && *runtime && std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

// Errors that mean no secret service is there to ask, rather than one that said no.
bool MeansNoKeyring(const GError* e) {
    // Codes have meaning only within their domain, so the domain is checked before the code.
    if (e->domain != G_DBUS_ERROR && e->domain != G_IO_ERROR)
        return false;
    if (e->domain == G_IO_ERROR)
        return true; // the bus itself could not be reached
    switch (e->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_NO_SERVER:
    case G_DBUS_ERROR_DISCONNECTED:
    case G_DBUS_ERROR_FILE_NOT_FOUND:
        return true;
    default:
        return false;
    }
}

// Turns a libsecret outcome into a status and frees the error.
SecretStatus Outcome(bool done, GError* error, SecretStatus otherwise) {
    // No error and no result means the service answered but had nothing, and the caller's own
    // status applies: NotFound for a lookup.
    if (!error)
        return done ? SecretStatus::Ok : otherwise;
    const SecretStatus s = MeansNoKeyring(error) ? SecretStatus::NoKeyring : SecretStatus::Failed;
    g_error_free(error);
    return s;
}

class KeyringStore final : public ISecretStore {
public:
    SecretStatus Store(const wxString& service, const wxString& account, const wxString& secret) override {
        if (!SessionBusExists())
            return SecretStatus::NoKeyring;
        const wxString label = wxString::Format("Vantrel V5: %s (%s)", service, account);
        GError* error = nullptr;
        // An item with the same service and account is replaced. Attributes go through a variable
        // argument list, which needs plain pointers, hence the casts, and a null to end it. The
        // UTF-8 buffers live until the call returns.
        const bool done = secret_password_store_sync(
            PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.utf8_str(), secret.utf8_str(), nullptr, &error,
            "service", static_cast<const char*>(service.utf8_str()), "account",
            static_cast<const char*>(account.utf8_str()), nullptr);
        return Outcome(done, error, SecretStatus::Failed);
    }

    SecretStatus Lookup(const wxString& service, const wxString& account, wxString& secret) override {
        if (!SessionBusExists())
            return SecretStatus::NoKeyring;
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "service",
                                                   static_cast<const char*>(service.utf8_str()), "account",
                                                   static_cast<const char*>(account.utf8_str()), nullptr);
        // secret is written only when a password was found.
        if (found) {
            secret = wxString::FromUTF8(found);
            secret_password_free(found); // wipes the copy
        }
        return Outcome(found != nullptr, error, SecretStatus::NotFound);
    }

    SecretStatus Remove(const wxString& service, const wxString& account) override {
        if (!SessionBusExists())
            return SecretStatus::NoKeyring;
        GError* error = nullptr;
        const bool removed = secret_password_clear_sync(
            PasswordSchema(), nullptr, &error, "service", static_cast<const char*>(service.utf8_str()),
            "account", static_cast<const char*>(account.utf8_str()), nullptr);
        return Outcome(removed, error, SecretStatus::NotFound);
    }
};

// Returns a reference to the pointer, so the same function serves to read and to switch the store.
ISecretStore*& Current() {
    static KeyringStore keyring;
    static ISecretStore* current = &keyring;
    return current;
}

} // namespace

ISecretStore::~ISecretStore() = default;

ISecretStore& Secrets() {
    return *Current();
}

ScopedSecretStore::ScopedSecretStore(std::unique_ptr<ISecretStore> store)
    : m_store(std::move(store)), m_previous(Current()) {
    // The store must not be null, as Secrets() dereferences it.
    Current() = m_store.get();
}

ScopedSecretStore::~ScopedSecretStore() {
    // Runs before m_store is destroyed, so Current() does not point to a deleted store. Nested
    // scopes must end in reverse order.
    Current() = m_previous;
}

} // namespace plat
