#include "engine/sprite.h"

#include <cstdio>

#include "engine/canvas.h"
#include "engine/world.h"

namespace eh {

void Sprite::_draw(Canvas& canvas) {
    if (_texture.empty()) return;
    canvas.draw_texture(_texture, _offset, _centered, _flip_h, colors::WHITE);
}

const Animation* SpriteFrames::get(const std::string& name) const {
    auto it = _anims.find(name);
    return it == _anims.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteFrames::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _anims) out.push_back(k);
    return out;
}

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
    for (int i = 0; i < max_frames; ++i) {
        std::string path = format_frame_path(pattern, i);
        if (!assets.exists(path)) break;
        a.frames.push_back(std::move(path));
    }
    return a;
}

void AnimatedSprite::play(const std::string& name) {
    if (_current == name && _playing) return;
    restart(name);
}

void AnimatedSprite::restart(const std::string& name) {
    _current = name;
    _frame = 0;
    _elapsed = 0;
    _finished = false;
    _playing = true;
    const Animation* a = _frames.get(name);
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
    const Animation* a = _frames.get(_current);
    if (!a || a->frames.empty() || a->fps <= 0) return;
    _elapsed += delta * _speed_scale;
    double frame_time = 1.0 / a->fps;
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
            if (on_finished) on_finished();
            return;
        }
    }
}

std::string AnimatedSprite::current_texture() const {
    const Animation* a = _frames.get(_current);
    if (!a || a->frames.empty()) return {};
    return a->frames[std::min<size_t>(size_t(_frame), a->frames.size() - 1)];
}

void AnimatedSprite::_draw(Canvas& canvas) {
    std::string tex = current_texture();
    if (tex.empty()) return;
    canvas.draw_texture(tex, _offset, true, _flip_h, colors::WHITE);
}

}  // namespace eh
