/*
 * Returns the system time broken down into local calendar fields, or a preset moment while one is
 * set. One mutex covers the preset in all three functions, so a reader never sees it half changed.
 */
#include "platform/clock/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

namespace platform::clock {

namespace {
std::mutex& guard() {
    static std::mutex m;
    return m;
}
// Empty means the clock runs; the caller must hold guard().
std::optional<Moment>& fixed() {
    static std::optional<Moment> moment;
    return moment;
}
} // namespace

Moment now() {
    {
        const std::lock_guard<std::mutex> lock(guard());
        if (fixed()) return *fixed();
    }
    const auto tp = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(tp);
    std::tm tm{};
    localtime_r(&secs, &tm);
    Moment m;
    // tm counts years from 1900 and months from 0.
    m.year = tm.tm_year + 1900;
    m.month = tm.tm_mon + 1;
    m.day = tm.tm_mday;
    m.hour = tm.tm_hour;
    m.minute = tm.tm_min;
    m.second = tm.tm_sec;
    m.millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000);
    return m;
}

void set_fixed(const Moment& moment) {
    const std::lock_guard<std::mutex> lock(guard());
    fixed() = moment;
}

void reset() {
    const std::lock_guard<std::mutex> lock(guard());
    fixed().reset();
}

} // namespace platform::clock
