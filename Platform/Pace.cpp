#include "Platform/Pace.h"

#include <algorithm>
#include <atomic>

namespace plat {
namespace {

thread_local OwedWaits* t_innermost = nullptr;
std::atomic<int> g_divisor{1};

} // namespace

void OweWait(std::chrono::milliseconds wait) {
    if (t_innermost && wait.count() > 0)
        t_innermost->m_total += wait;
}

OwedWaits::OwedWaits() : m_outer(t_innermost) {
    t_innermost = this;
}

OwedWaits::~OwedWaits() {
    t_innermost = m_outer;
}

std::chrono::milliseconds PacedLength(std::chrono::milliseconds wait) {
    const int divisor = g_divisor;
    if (wait.count() <= 0 || divisor <= 1)
        return wait;
    return std::max(std::chrono::milliseconds(1), wait / divisor);
}

TestPace::TestPace(int divisor) : m_previous(g_divisor.exchange(std::max(divisor, 1))) {}

TestPace::~TestPace() {
    g_divisor = m_previous;
}

} // namespace plat
