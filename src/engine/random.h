#pragma once
// The one random source every roll of the game draws from. The game never seeds it, so every run
// differs; tests seed it or script the next draws.

#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

namespace eh {

class Random {
public:
    Random() = default;  // the engine's fixed default seed
    explicit Random(uint64_t s) { seed(s); }

    void seed(uint64_t s);  // tests and tools only; the game never seeds
    // Uniform in [0, 1): chances (an event of chance p happens when randf() < p).
    double randf();
    // Uniform in [a, b], both ends possible (either order); ends must be finite.
    double randf_range(double a, double b);
    // Whole number uniform from a to b, both ends included (a > b: swap).
    int64_t randi_range(int64_t a, int64_t b);

    // Test hook: the next draws use these unit values u instead of the generator, in order:
    // randf() -> u, randf_range(a, b) -> a + u * (b - a), randi_range(a, b) -> a + floor(u * (b - a + 1))
    // clamped to [a, b]. Appended after any values still queued; each is clamped into [0, 1) (NaN reads
    // as 0) so every draw keeps its range.
    void queue_values(std::vector<double> us);
    void clear_queue();
    std::size_t queued() const { return _queue.size(); }

    // Every order equally likely; draws through randi_range, so the test hook scripts it too.
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(randi_range(0, static_cast<int64_t>(i - 1)));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    bool _take_queued(double& u);

    std::mt19937_64 _engine;
    std::deque<double> _queue;
};

// The shared instance, seeded from std::random_device on first use.
Random& rng();

}  // namespace eh
