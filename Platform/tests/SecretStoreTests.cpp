/*
 * Checks the store behind Secrets() in three surroundings: no session bus, a private D-Bus daemon
 * with no keyring service, and a private bus with a real gnome-keyring-daemon. PrivateBus
 * publishes its address through an environment variable of the whole process, so it has to be
 * built before the Keyring child is spawned and before the store is used. Locals are destroyed in
 * reverse order, so the keyring daemon ends before its bus. The tests that expect no keyring
 * depend on that variable being unset again. One test swaps in a memory store for a scope and then
 * checks that the former store is back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/SecretStore.h"
#include "testing/MemorySecretStore.h"
#include "testing/TestEnv.h"

// Both daemons are spawned with this environment, so the keyring child inherits the bus address
// that PrivateBus has set with setenv.
extern char** environ;

using namespace plat;

namespace {

// A session bus of this test alone, with no services that could be started on demand.
class PrivateBus {
public:
    // A constructor has no return value, so a failed start shows only in Running(), which tests
    // must check before they rely on the bus.
    PrivateBus() {
        const std::string dir = suitetest::MakeTempDir("bus");
        m_socket = dir + "/bus";
        const std::string config = dir + "/bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << m_socket
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        const std::string configArg = "--config-file=" + config;
        // --nofork keeps the daemon the direct child whose pid is in m_pid; if it forked into the
        // background, the destructor would signal and reap the wrong process.
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configArg.c_str()),
                        const_cast<char*>("--nofork"), nullptr};
        if (posix_spawnp(&m_pid, "dbus-daemon", nullptr, nullptr, argv, environ) != 0)
            m_pid = 0;
        // The spawn returns before the daemon listens, so this waits for its socket file: at most
        // 500 rounds of 10 ms, or 5 seconds. A failed spawn leaves m_pid at 0 and skips the wait.
        for (int i = 0; i < 500 && m_pid && !std::filesystem::exists(m_socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_socket).c_str(), 1);
    }
    ~PrivateBus() {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // kill with pid 0 would signal the whole process group, the test program included. waitpid
        // then reaps the child so that no zombie stays behind.
        if (m_pid) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Running() const { return m_pid && std::filesystem::exists(m_socket); }

private:
    pid_t m_pid = 0;
    std::string m_socket;
};

// The desktop's keyring daemon on the private bus, with a new login keyring unlocked by a test password.
class Keyring {
public:
    // Feeds the unlock password to the daemon through a pipe that becomes its standard input.
    Keyring() {
        int in[2];
        if (::pipe(in) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        // The child must not keep a write end of its own, or its standard input would never reach
        // end of file.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        char* argv[] = {const_cast<char*>("gnome-keyring-daemon"), const_cast<char*>("--foreground"),
                        const_cast<char*>("--unlock"), const_cast<char*>("--components=secrets"), nullptr};
        if (posix_spawnp(&m_pid, "gnome-keyring-daemon", &actions, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        // 13 is the length of the password without its terminating null; closing the write end
        // afterwards marks the end of the input.
        if (::write(in[1], "test-password", 13) != 13)
            m_pid = 0;
        ::close(in[1]);
    }
    ~Keyring() {
        if (m_pid) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // True does not mean that the service is on the bus yet, which is why the keyring test repeats
    // its first Store.
    bool Started() const { return m_pid != 0; }

private:
    pid_t m_pid = 0;
};

// The start value of secret shows that a failed Lookup leaves the caller's string alone.
void ExpectNothingKept(ISecretStore& store) {
    wxString secret = "untouched";
    EXPECT_EQ(store.Store("RadioReference", "ham", "s3cret"), SecretStatus::NoKeyring);
    EXPECT_EQ(store.Lookup("RadioReference", "ham", secret), SecretStatus::NoKeyring);
    EXPECT_EQ(secret, "untouched");
    EXPECT_EQ(store.Remove("RadioReference", "ham"), SecretStatus::NoKeyring);
}

} // namespace

TEST(SecretStore, WithoutASessionBusNothingIsKeptAndCallersAreTold) {
    // With an inherited bus address the test would talk to the desktop's own bus, so it stops here
    // before storing anything.
    ASSERT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    ExpectNothingKept(Secrets());
}

TEST(SecretStore, ABusWithoutAKeyringServiceKeepsNothingAndSaysSo) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    ExpectNothingKept(Secrets());
}

TEST(SecretStore, AScopedStoreStandsInAndTheKeyringComesBack) {
    {
        // Replaces what Secrets() returns until the closing brace, so the calls below fetch the
        // store anew each time.
        ScopedSecretStore memory(std::make_unique<suitetest::MemorySecretStore>());
        wxString secret;
        EXPECT_EQ(Secrets().Lookup("SMTP", "me", secret), SecretStatus::NotFound);
        EXPECT_EQ(Secrets().Store("SMTP", "me", "pw"), SecretStatus::Ok);
        EXPECT_EQ(Secrets().Store("SMTP", "you", "other"), SecretStatus::Ok);
        EXPECT_EQ(Secrets().Lookup("SMTP", "me", secret), SecretStatus::Ok);
        EXPECT_EQ(secret, "pw");
        EXPECT_EQ(Secrets().Remove("SMTP", "me"), SecretStatus::Ok);
        EXPECT_EQ(Secrets().Remove("SMTP", "me"), SecretStatus::NotFound);
        // Removing "me" must not touch "you": entries are told apart by service and user together.
        EXPECT_EQ(Secrets().Lookup("SMTP", "you", secret), SecretStatus::Ok);
        EXPECT_EQ(secret, "other");
    }
    // No bus runs in this test, so NoKeyring shows that the memory store is gone.
    ExpectNothingKept(Secrets());
}

TEST(SecretStore, AKeyringKeepsFindsAndForgetsSecrets) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    Keyring keyring;
    ASSERT_TRUE(keyring.Started());
    ISecretStore& store = Secrets();
    // The daemon takes a moment to appear on the bus.
    SecretStatus stored = SecretStatus::NoKeyring;
    // Only NoKeyring is tried again, up to 100 times with 50 ms between; another error ends the
    // loop and fails the assertion below.
    for (int i = 0; i < 100 && stored == SecretStatus::NoKeyring; ++i) {
        // The bytes C3 A4 are "ä" in UTF-8, so the secret has to survive both a non-ASCII letter
        // and a space.
        stored = store.Store("RadioReference", "ham", wxString::FromUTF8("p\xC3\xA4ss word"));
        if (stored == SecretStatus::NoKeyring)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(stored, SecretStatus::Ok);
    ASSERT_EQ(store.Store("RadioReference", "other", "second"), SecretStatus::Ok);
    // A second Store for the same service and user replaces the first. The single Remove below
    // then leaves nothing to find, so no duplicate entry was made.
    ASSERT_EQ(store.Store("RadioReference", "ham", wxString::FromUTF8("p\xC3\xA4ss word 2")),
              SecretStatus::Ok);

    wxString secret;
    ASSERT_EQ(store.Lookup("RadioReference", "ham", secret), SecretStatus::Ok);
    EXPECT_EQ(secret, wxString::FromUTF8("p\xC3\xA4ss word 2"));
    ASSERT_EQ(store.Lookup("RadioReference", "other", secret), SecretStatus::Ok);
    EXPECT_EQ(secret, "second");
    // The user matches but the service does not, and both must.
    EXPECT_EQ(store.Lookup("RepeaterBook", "ham", secret), SecretStatus::NotFound);

    EXPECT_EQ(store.Remove("RadioReference", "ham"), SecretStatus::Ok);
    EXPECT_EQ(store.Remove("RadioReference", "ham"), SecretStatus::NotFound);
    EXPECT_EQ(store.Lookup("RadioReference", "ham", secret), SecretStatus::NotFound);
    EXPECT_EQ(store.Lookup("RadioReference", "other", secret), SecretStatus::Ok);
}
