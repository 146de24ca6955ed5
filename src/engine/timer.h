#pragma once
// Timers and fades. Both are nodes, so they run under their owner's pausing rule.

#include <functional>
#include <vector>

#include "engine/node.h"

namespace eh {

// Float leftovers of a whole number of frames: a timer at or below this has run out, so 0.5 s is
// 30 frames, not 31.
inline constexpr double TIMER_EPSILON = 1e-9;

// A timer value after `delta` more seconds, never below 0.
inline double count_down(double t, double delta) {
    t -= delta;
    return t > TIMER_EPSILON ? t : 0.0;
}

class Timer : public Node {
public:
    explicit Timer(double wait_time = 1.0, bool one_shot = true, std::function<void()> on_fire = {})
        : on_timeout(std::move(on_fire)), _wait_time(wait_time), _one_shot(one_shot) {}
    void start(double wait_time = -1);
    void stop() { _running = false; }
    bool is_running() const { return _running; }
    double time_left() const { return _running ? _left : 0.0; }
    double wait_time() const { return _wait_time; }
    // Whether the timer removes itself after a one-shot timeout.
    void set_free_on_timeout(bool f) { _free_on_timeout = f; }
    std::function<void()> on_timeout;
    void _process(double delta) override;

    // A one-shot timer child of `owner` that fires once and removes itself.
    static Timer* after(Node* owner, double seconds, std::function<void()> fn);

private:
    double _wait_time;
    double _left = 0;
    bool _one_shot;
    bool _running = false;
    bool _free_on_timeout = false;
};

// A value moved through a list of steps over time; a step whose target equals the
// current value is a hold. Calls `on_finished` once at the end.
class Fade : public Node {
public:
    struct Step {
        double target;
        double duration;
    };
    Fade(double start, std::vector<Step> steps, std::function<void(double)> apply,
         std::function<void()> on_finished = {})
        : _value(start),
          _from(start),
          _steps(std::move(steps)),
          _apply(std::move(apply)),
          _on_finished(std::move(on_finished)) {}
    double value() const { return _value; }
    bool finished() const { return _done; }
    void _ready() override;
    void _process(double delta) override;

    static Fade* start(Node* owner, double from, std::vector<Step> steps, std::function<void(double)> apply,
                       std::function<void()> on_finished = {});

private:
    double _value;
    double _from;
    std::vector<Step> _steps;
    size_t _index = 0;
    double _elapsed = 0;
    std::function<void(double)> _apply;
    std::function<void()> _on_finished;
    bool _done = false;
};

}  // namespace eh
