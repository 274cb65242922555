// Takes away root's power to open and write files that are not its own, for as long as it lives (tests may
// run as root): the process acts as the unprivileged user "nobody" meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace suitetest {

class Unprivileged {
public:
    // The user the process acts as meanwhile.
    static constexpr uid_t kUser = 65534;

    Unprivileged() : m_wasRoot(::geteuid() == 0) {
        if (m_wasRoot) {
            EXPECT_EQ(::seteuid(kUser), 0);
        }
    }
    ~Unprivileged() {
        if (m_wasRoot) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool m_wasRoot;
};

} // namespace suitetest
