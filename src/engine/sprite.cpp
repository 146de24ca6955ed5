/*
 * Draws still and frame-animated images and moves the animated ones through their frames over
 * time. AnimatedSprite owns a SpriteFrames set and caches a pointer to the current Animation
 * inside it; the pointer counts as good only while the remembered version equals the set's, so
 * each change to the set has to take a new version. restart() picks the animation and rewinds it,
 * advance() turns elapsed time into frame steps, and _draw() shows the key that current_key()
 * finds for the frame.
 */
#include "engine/sprite.h"

#include <atomic>
#include <cstdio>

#include "engine/canvas.h"
#include "engine/world.h"

namespace eh {

void Sprite::_draw(Canvas& canvas) {
    if (!_texture.valid()) return;
    canvas.draw_texture(_texture, _offset, _centered, _flip_h, colors::WHITE, std::nullopt, _density);
}

// One counter serves all sets, so a set assigned over another cannot repeat a version a sprite has
// already seen. The first value is 1, which leaves 0 free to mean "look it up again" in
// AnimatedSprite.
uint64_t SpriteFrames::next_version() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

SpriteFrames& SpriteFrames::operator=(const SpriteFrames& o) {
    if (this != &o) _anims = o._anims;
    _version = next_version();
    return *this;
}

SpriteFrames& SpriteFrames::operator=(SpriteFrames&& o) noexcept {
    _anims = std::move(o._anims);
    _version = next_version();
    return *this;
}

void SpriteFrames::add(const std::string& name, Animation anim) {
    anim.keys.clear();
    anim.keys.reserve(anim.frames.size());
    for (const std::string& f : anim.frames) anim.keys.emplace_back(f);
    _anims[name] = std::move(anim);
    _version = next_version();
}

const Animation* SpriteFrames::get(std::string_view name) const {
    auto it = _anims.find(name);
    return it == _anims.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteFrames::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _anims) out.push_back(k);
    return out;
}

// Replaces each "%d" but only the first "%s"; other characters, including a last lone '%', are
// copied. "%s_%d.png" with 3 and "run" gives "run_3.png", while "%02d" stays as it is because '0'
// follows the '%'.
std::string format_frame_path(const std::string& pattern, int index, const std::string& name) {
    std::string out;
    out.reserve(pattern.size() + 16);
    bool used_name = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            char c = pattern[i + 1];
            if (c == 'd') {
                out += std::to_string(index);
                ++i;
                continue;
            }
            if (c == 's' && !used_name) {
                out += name;
                used_name = true;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

Animation SpriteFrames::numbered(const std::string& pattern, int count, double fps, bool loop) {
    Animation a;
    a.fps = fps;
    a.loop = loop;
    for (int i = 0; i < count; ++i) a.frames.push_back(format_frame_path(pattern, i));
    return a;
}

Animation SpriteFrames::numbered_until_missing(const AssetLocator& assets, const std::string& pattern,
                                               double fps, bool loop, int max_frames) {
    Animation a;
    a.fps = fps;
    a.loop = loop;
    // max_frames also ends the loop for a pattern without "%d", whose path is the same on each
    // pass.
    for (int i = 0; i < max_frames; ++i) {
        std::string path = format_frame_path(pattern, i);
        if (!assets.exists(path)) break;
        a.frames.push_back(std::move(path));
    }
    return a;
}

void AnimatedSprite::set_frames(SpriteFrames f) {
    _frames = std::move(f);
    _anim = nullptr;
    _anim_version = 0;
}

const Animation* AnimatedSprite::_animation() const {
    if (_anim_version != _frames.version()) {
        _anim = _frames.get(_current);
        _anim_version = _frames.version();
    }
    return _anim;
}

void AnimatedSprite::play(std::string_view name) {
    if (_playing && _current == name) return;
    restart(name);
}

void AnimatedSprite::restart(std::string_view name) {
    if (_current != name) {
        _current = name;
        _anim_version = 0;
    }
    _frame = 0;
    _elapsed = 0;
    _finished = false;
    _playing = true;
    const Animation* a = _animation();
    if (!a || a->frames.empty()) {
        // Nothing to show; a one-shot with no frames ends at once.
        if (!a || !a->loop) {
            _playing = false;
            _finished = true;
            if (on_finished) on_finished();
        }
    }
}

void AnimatedSprite::_process(double delta) {
    advance(delta);
}

void AnimatedSprite::advance(double delta) {
    if (!_playing) return;
    const Animation* a = _animation();
    if (!a || a->frames.empty() || a->fps <= 0) return;
    _elapsed += delta * _speed_scale;
    double frame_time = 1.0 / a->fps;
    // A long delta passes several frames: at 5 fps, 0.5 s moves two frames on and keeps 0.1 s. The
    // small tolerance stops rounding from delaying a step by one call.
    while (_elapsed >= frame_time - 1e-9) {
        _elapsed -= frame_time;
        if (_frame + 1 < int(a->frames.size())) {
            ++_frame;
        } else if (a->loop) {
            _frame = 0;
        } else {
            _playing = false;
            _finished = true;
            _elapsed = 0;
            // State is settled before the call and nothing is read after it, because the callback
            // may start another animation.
            if (on_finished) on_finished();
            return;
        }
    }
}

TextureKey AnimatedSprite::current_key() const {
    const Animation* a = _animation();
    if (!a || a->keys.empty()) return {};
    // set_frames() keeps _frame, so the new animation may be too short for that index; the last
    // key is used then.
    return a->keys[std::min<size_t>(size_t(_frame), a->keys.size() - 1)];
}

void AnimatedSprite::_draw(Canvas& canvas) {
    const TextureKey key = current_key();
    if (!key.valid()) return;
    canvas.draw_texture(key, _offset, true, _flip_h, colors::WHITE, std::nullopt, _density);
}

}  // namespace eh
