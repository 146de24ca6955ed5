#pragma once
// Image objects: a still sprite and a frame-animated sprite.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/node.h"

namespace eh {

class AssetLocator;

class Sprite : public Node2D {
public:
    explicit Sprite(std::string texture = {}, std::string name = {})
        : Node2D(std::move(name)), _texture(std::move(texture)) {}
    const std::string& texture() const { return _texture; }
    void set_texture(std::string path) { _texture = std::move(path); }
    bool centered() const { return _centered; }
    void set_centered(bool c) { _centered = c; }
    bool flip_h() const { return _flip_h; }
    void set_flip_h(bool f) { _flip_h = f; }
    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 o) { _offset = o; }
    void _draw(Canvas& canvas) override;

private:
    std::string _texture;
    Vec2 _offset;
    bool _centered = true;
    bool _flip_h = false;
};

struct Animation {
    std::vector<std::string> frames;  // asset paths
    double fps = 5.0;
    bool loop = true;
};

// Named animations, built at run time from numbered image files.
class SpriteFrames {
public:
    void add(const std::string& name, Animation anim) { _anims[name] = std::move(anim); }
    bool has(const std::string& name) const { return _anims.count(name) > 0; }
    const Animation* get(const std::string& name) const;
    std::vector<std::string> names() const;
    // Frames pattern % index for index in [0, count); missing files are kept as empty frames.
    static Animation numbered(const std::string& pattern, int count, double fps, bool loop);
    // Frames pattern % 0, 1, ... until the first file that does not exist.
    static Animation numbered_until_missing(const AssetLocator& assets, const std::string& pattern,
                                            double fps, bool loop, int max_frames = 256);

private:
    std::map<std::string, Animation> _anims;
};

// Formats a pattern holding one "%d" (and optionally a leading "%s" filled with `name`).
std::string format_frame_path(const std::string& pattern, int index, const std::string& name = {});

class AnimatedSprite : public Node2D {
public:
    using Node2D::Node2D;
    SpriteFrames& frames() { return _frames; }
    const SpriteFrames& frames() const { return _frames; }
    void set_frames(SpriteFrames f) { _frames = std::move(f); }

    // Starts an animation from its first frame unless it is already the current, playing one.
    void play(const std::string& name);
    // Restarts even when it is current.
    void restart(const std::string& name);
    void stop() { _playing = false; }
    bool is_playing() const { return _playing; }
    const std::string& animation() const { return _current; }
    int frame() const { return _frame; }
    // A one-shot animation that reached its end.
    bool is_finished() const { return _finished; }
    std::string current_texture() const;

    bool flip_h() const { return _flip_h; }
    void set_flip_h(bool f) { _flip_h = f; }
    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 o) { _offset = o; }
    double speed_scale() const { return _speed_scale; }
    void set_speed_scale(double s) { _speed_scale = s; }

    std::function<void()> on_finished;

    void _process(double delta) override;
    void _draw(Canvas& canvas) override;
    // Advances by delta; exposed so owners that animate from their physics step can drive it.
    void advance(double delta);

private:
    SpriteFrames _frames;
    std::string _current;
    int _frame = 0;
    double _elapsed = 0;
    double _speed_scale = 1.0;
    bool _playing = false;
    bool _finished = false;
    bool _flip_h = false;
    Vec2 _offset;
};

}  // namespace eh
