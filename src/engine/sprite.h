#pragma once
// Image objects: a still sprite and a frame-animated sprite.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/node.h"

namespace eh {

class AssetLocator;

class Sprite : public Node2D {
public:
    explicit Sprite(std::string_view texture = {}, std::string name = {})
        : Node2D(std::move(name)), _texture(texture) {}
    const std::string& texture() const { return _texture.path(); }
    TextureKey texture_key() const { return _texture; }
    void set_texture(std::string_view path) { _texture = TextureKey(path); }
    // Image pixels per local unit: art stored k times enlarged is drawn with density k, so it keeps
    // its size on screen and, at the scale it was made for, is copied without scaling.
    float texture_density() const { return _density; }
    void set_texture_density(float d) { _density = d > 0 ? d : 1.0f; }
    bool centered() const { return _centered; }
    void set_centered(bool c) { _centered = c; }
    bool flip_h() const { return _flip_h; }
    void set_flip_h(bool f) { _flip_h = f; }
    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 o) { _offset = o; }
    void _draw(Canvas& canvas) override;

private:
    TextureKey _texture;
    Vec2 _offset;
    float _density = 1.0f;
    bool _centered = true;
    bool _flip_h = false;
};

struct Animation {
    std::vector<std::string> frames;  // asset paths
    double fps = 5.0;
    bool loop = true;
    std::vector<TextureKey> keys;  // one per frame, filled when added to SpriteFrames
};

// Named animations, built at run time from numbered image files.
class SpriteFrames {
public:
    SpriteFrames() = default;
    // Copies are new sets: what a sprite resolved in the old one is looked up again.
    SpriteFrames(const SpriteFrames& o) : _anims(o._anims), _version(next_version()) {}
    SpriteFrames(SpriteFrames&& o) noexcept : _anims(std::move(o._anims)), _version(next_version()) {}
    SpriteFrames& operator=(const SpriteFrames& o);
    SpriteFrames& operator=(SpriteFrames&& o) noexcept;

    void add(const std::string& name, Animation anim);
    bool has(std::string_view name) const { return _anims.find(name) != _anims.end(); }
    const Animation* get(std::string_view name) const;
    // Changes whenever an animation is added or the set replaced.
    uint64_t version() const { return _version; }
    std::vector<std::string> names() const;
    // Frames pattern % index for index in [0, count); missing files are kept as empty frames.
    static Animation numbered(const std::string& pattern, int count, double fps, bool loop);
    // Frames pattern % 0, 1, ... until the first file that does not exist.
    static Animation numbered_until_missing(const AssetLocator& assets, const std::string& pattern,
                                            double fps, bool loop, int max_frames = 256);

private:
    static uint64_t next_version();

    std::map<std::string, Animation, std::less<>> _anims;
    uint64_t _version = next_version();
};

// Formats a pattern holding one "%d" (and optionally a leading "%s" filled with `name`).
std::string format_frame_path(const std::string& pattern, int index, const std::string& name = {});

class AnimatedSprite : public Node2D {
public:
    using Node2D::Node2D;
    SpriteFrames& frames() { return _frames; }
    const SpriteFrames& frames() const { return _frames; }
    void set_frames(SpriteFrames f);

    // Starts an animation from its first frame unless it is already the current, playing one
    // (then it costs a string comparison).
    void play(std::string_view name);
    // Restarts even when it is current.
    void restart(std::string_view name);
    void stop() { _playing = false; }
    bool is_playing() const { return _playing; }
    const std::string& animation() const { return _current; }
    int frame() const { return _frame; }
    // A one-shot animation that reached its end.
    bool is_finished() const { return _finished; }
    // The frame shown now ("" / an invalid key when none).
    const std::string& current_texture() const { return current_key().path(); }
    TextureKey current_key() const;
    // As Sprite::set_texture_density.
    float texture_density() const { return _density; }
    void set_texture_density(float d) { _density = d > 0 ? d : 1.0f; }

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
    // The current animation, looked up again only when the frames changed.
    const Animation* _animation() const;

    SpriteFrames _frames;
    std::string _current;
    mutable const Animation* _anim = nullptr;
    mutable uint64_t _anim_version = 0;
    float _density = 1.0f;
    int _frame = 0;
    double _elapsed = 0;
    double _speed_scale = 1.0;
    bool _playing = false;
    bool _finished = false;
    bool _flip_h = false;
    Vec2 _offset;
};

}  // namespace eh
