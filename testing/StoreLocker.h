// Another process that holds a write transaction on a settings store, as a program that keeps the file
// locked does.
#pragma once

#include <string>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace suitetest {

// Holds the lock from construction until Release or destruction.
class StoreLocker {
public:
    explicit StoreLocker(const std::string& file) {
        // Programs the test starts meanwhile must not hold the pipes open, or the release would never come.
        int locked[2], release[2];
        if (::pipe2(locked, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(locked[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char answer = ok ? 'L' : 'F';
            if (::write(locked[1], &answer, 1) != 1)
                ::_exit(2);
            char go;
            while (::read(release[0], &go, 1) > 0) {
            }
            ::_exit(ok ? 0 : 1);
        }
        ::close(locked[1]);
        ::close(release[0]);
        m_release = release[1];
        char answer = 0;
        m_locked = m_pid > 0 && ::read(locked[0], &answer, 1) == 1 && answer == 'L';
        ::close(locked[0]);
    }
    ~StoreLocker() { Release(); }
    StoreLocker(const StoreLocker&) = delete;
    StoreLocker& operator=(const StoreLocker&) = delete;

    bool Locked() const { return m_locked; }
    // Ends the other process, and with it its transaction.
    void Release() {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

} // namespace suitetest
