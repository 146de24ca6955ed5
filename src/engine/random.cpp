/*
 * Each draw first takes a scripted unit value from the front of the queue and turns to the
 * generator only when the queue is empty. Values are clamped into [0, 1) as they are queued, so
 * the draws map them without checking again.
 */
#include "engine/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eh {

namespace {

// The largest double below 1, as doubles just under 1 lie epsilon / 2 apart.
constexpr double BELOW_ONE = 1.0 - std::numeric_limits<double>::epsilon() / 2;

double to_unit(double u) {
    if (!(u >= 0.0)) return 0.0;  // also NaN
    return std::min(u, BELOW_ONE);
}

}  // namespace

void Random::seed(uint64_t s) {
    // Values still queued survive this and are drawn first.
    _engine.seed(s);
}

bool Random::_take_queued(double& u) {
    if (_queue.empty()) return false;
    u = _queue.front();
    _queue.pop_front();
    return true;
}

double Random::randf() {
    double u;
    if (_take_queued(u)) return u;
    u = std::uniform_real_distribution<double>(0.0, 1.0)(_engine);
    // Rounding inside the distribution may reach the upper end on some libraries.
    return std::min(u, BELOW_ONE);
}

double Random::randf_range(double a, double b) {
    double lo = std::min(a, b), hi = std::max(a, b);
    double u;
    // Starts from a, not lo, so reversed ends count downwards: a = 10, b = 2, u = 0.25 gives 8.
    if (_take_queued(u)) return std::clamp(a + u * (b - a), lo, hi);
    if (lo == hi) return lo;
    // The distribution is half-open; widening by one step makes hi itself a possible result.
    double r = std::uniform_real_distribution<double>(lo, std::nextafter(hi, HUGE_VAL))(_engine);
    return std::clamp(r, lo, hi);
}

int64_t Random::randi_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    double u;
    if (_take_queued(u)) {
        // Unsigned arithmetic keeps the widest ranges from overflowing.
        uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
        // For 1 to 6, span is 5 and u = 0.5 gives floor(3.0) = 3, so the result is 4.
        double offset = std::floor(u * (static_cast<double>(span) + 1.0));
        // Compared before the cast, because a span near 2^64 rounds up as a double to a value
        // uint64_t cannot hold.
        uint64_t step = offset <= 0.0                         ? 0
                        : offset >= static_cast<double>(span) ? span
                                                              : static_cast<uint64_t>(offset);
        return static_cast<int64_t>(static_cast<uint64_t>(a) + step);
    }
    return std::uniform_int_distribution<int64_t>(a, b)(_engine);
}

void Random::queue_values(std::vector<double> us) {
    for (double u : us) _queue.push_back(to_unit(u));
}

void Random::clear_queue() {
    _queue.clear();
}

Random& rng() {
    static Random shared = [] {
        std::random_device device;
        uint64_t s = (static_cast<uint64_t>(device()) << 32) ^ device();
        return Random(s);
    }();
    return shared;
}

}  // namespace eh
