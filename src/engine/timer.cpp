/*
 * Counts down timers and moves fade values, both driven by _process(). A timer reloads or stops
 * itself before it calls on_timeout, so the callback sees its new state; a fade applies its
 * starting value in _ready(), walks its steps, then reports the end and frees itself.
 */
#include "engine/timer.h"

namespace eh {

void Timer::start(double wait_time) {
    if (wait_time > 0) _wait_time = wait_time;
    _left = _wait_time;
    _running = true;
}

void Timer::_process(double delta) {
    if (!_running) return;
    _left -= delta;
    if (_left > TIMER_EPSILON) return;
    if (_one_shot) {
        _running = false;
    } else {
        _left += _wait_time;
        // A delta longer than the wait gives one timeout, not several: with wait 0.5, 0.1 left and
        // a delta of 0.8, the sum is -0.2 and the wait restarts at 0.5.
        if (_left <= 0) _left = _wait_time;
    }
    if (on_timeout) on_timeout();
    if (_one_shot && _free_on_timeout) queue_free();
}

Timer* Timer::after(Node* owner, double seconds, std::function<void()> fn) {
    auto* t = owner->make_child<Timer>(seconds, true, std::move(fn));
    t->set_free_on_timeout(true);
    t->start();
    return t;
}

void Fade::_ready() {
    if (_apply) _apply(_value);
}

void Fade::_process(double delta) {
    if (_done) return;
    double left = delta;
    while (_index < _steps.size()) {
        const Step& s = _steps[_index];
        double remaining = s.duration - _elapsed;
        if (left < remaining) {
            _elapsed += left;
            double t = s.duration > 0 ? _elapsed / s.duration : 1.0;
            _value = _from + (s.target - _from) * t;
            if (_apply) _apply(_value);
            return;
        }
        // Time beyond a step's end carries into the next; zero-length steps are passed at once.
        left -= std::max(0.0, remaining);
        _value = s.target;
        _from = s.target;
        _elapsed = 0;
        ++_index;
    }
    if (_apply) _apply(_value);
    _done = true;
    if (_on_finished) _on_finished();
    queue_free();
}

Fade* Fade::start(Node* owner, double from, std::vector<Step> steps, std::function<void(double)> apply,
                  std::function<void()> on_finished) {
    return owner->make_child<Fade>(from, std::move(steps), std::move(apply), std::move(on_finished));
}

}  // namespace eh
