#pragma once
// Text through SDL2_ttf with a font that covers Chinese.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"

namespace eh {

struct FontFile {
    std::filesystem::path path;
    int index = 0;  // face inside a collection (.ttc)
};

// A system font covering Simplified Chinese, WenQuanYi Micro Hei preferred; nullopt when none.
std::optional<FontFile> find_cjk_font();

// Opened faces per pixel size and outline width, and line measurements. Without a usable font
// every query answers "no font" and measurements fall back to the engine's estimate.
class FontLibrary {
public:
    // Opens $EMBERHOLD_FONT when it names a readable font, else the system's Chinese font.
    // Problems are reported once on stderr; the library is then simply unavailable.
    FontLibrary();
    // Opens exactly this font (tests, tools); nullopt or an unreadable file: unavailable.
    explicit FontLibrary(std::optional<FontFile> file);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The process-wide library (opened on first use).
    static std::shared_ptr<FontLibrary> shared();

    bool available() const { return _file.has_value(); }
    const std::optional<FontFile>& file() const { return _file; }

    // Null when unavailable or the size cannot be opened.
    TTF_Font* font(int size, int outline = 0);
    // Size of possibly multi-line text: widest line by line count times line skip (one line: its height).
    Vec2 measure(std::string_view text, int size);
    int line_height(int size);
    int line_skip(int size);

private:
    struct MeasureKey {
        std::string text;
        int size;
    };
    struct MeasureKeyView {
        std::string_view text;
        int size;
    };
    struct MeasureHash {
        using is_transparent = void;
        size_t operator()(const MeasureKeyView& k) const;
        size_t operator()(const MeasureKey& k) const { return (*this)(MeasureKeyView{k.text, k.size}); }
    };
    struct MeasureEq {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.size == b.size && std::string_view(a.text) == std::string_view(b.text);
        }
    };
    static constexpr size_t MAX_MEASURES = 4096;

    bool _open(const FontFile& f, bool from_env);

    std::optional<FontFile> _file;
    bool _ttf_ready = false;
    std::unordered_map<uint32_t, TTF_Font*> _fonts;  // key: size << 8 | outline
    std::unordered_map<MeasureKey, Vec2, MeasureHash, MeasureEq> _measures;
};

// Real text metrics for the world's layout.
class TtfTextMeasurer : public TextMeasurer {
public:
    explicit TtfTextMeasurer(std::shared_ptr<FontLibrary> fonts = FontLibrary::shared());
    Vec2 measure(std::string_view text, int size) const override;

private:
    std::shared_ptr<FontLibrary> _fonts;
};

// One rendered line: white coverage textures for the fill and, when asked, the outline,
// tinted when drawn so colour changes and fades reuse them.
struct TextLine {
    SDL_Texture* fill = nullptr;
    int fill_w = 0, fill_h = 0;
    SDL_Texture* outline = nullptr;  // null when drawn without outline
    int outline_w = 0, outline_h = 0;
    int outline_px = 0;  // the fill sits this many pixels inside the outline texture
};

// Renders lines to textures for one renderer, cached by (text, pixel size, outline) and bounded
// by count and pixels: the least recently used half goes when either limit is passed.
class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    FontLibrary& fonts() { return *_fonts; }
    // Null when no font is available or the line is empty. The pointer lives until the next call.
    const TextLine* line(std::string_view text, int size, int outline);
    void clear();
    size_t cached_lines() const { return _lines.size(); }
    // Lines rasterised since this renderer was made (cache misses): a steady screen adds none.
    size_t rendered_lines() const { return _rendered; }
    bool contains(std::string_view text, int size, int outline) const {
        return _lines.find(KeyView{text, size, outline}) != _lines.end();
    }

    static constexpr size_t MAX_LINES = 768;
    static constexpr size_t MAX_PIXELS = size_t(24) << 20;

private:
    struct Key {
        std::string text;
        int size;
        int outline;
    };
    struct KeyView {
        std::string_view text;
        int size;
        int outline;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.size, k.outline}); }
    };
    struct KeyEq {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.size == b.size && a.outline == b.outline &&
                   std::string_view(a.text) == std::string_view(b.text);
        }
    };
    struct Entry {
        TextLine line;
        uint64_t last_used = 0;
    };

    SDL_Texture* _render(TTF_Font* font, const std::string& text, int& w, int& h);
    void _evict();
    static void _destroy(TextLine& l);

    SDL_Renderer* _renderer;
    std::shared_ptr<FontLibrary> _fonts;
    std::unordered_map<Key, Entry, KeyHash, KeyEq> _lines;
    size_t _pixels = 0;
    size_t _rendered = 0;
    uint64_t _tick = 0;
};

}  // namespace eh
