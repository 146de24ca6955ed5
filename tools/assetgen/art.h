// The subjects of the game's art and the set they are collected into.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

struct Asset {
    std::string path;  // relative to the output folder, e.g. "player_anim/idle_0.png"
    Image image;
};

class AssetSet {
public:
    void add(std::string path, Image image) { _assets.push_back({std::move(path), std::move(image)}); }
    const std::vector<Asset>& all() const { return _assets; }

private:
    std::vector<Asset> _assets;
};

// The soft contact shadow under every unit and building.
void draw_shadow(Image& img, float cx, float cy, float rx, float ry, float strength = 1.0f);
// A stroke with a lit top-left edge and a dark lower edge.
void shaded_stroke(Image& img, Vec a, Vec b, float width, const Ramp& ramp);

void add_characters(AssetSet& set);  // player, merchant and the four enemy kinds
void add_structures(AssetSet& set);  // camp, campfire, towers, portal, trees
void add_items(AssetSet& set);       // drops, equipment icons, body figure, fireballs
void add_terrain(AssetSet& set);     // the two world backgrounds
void add_icon(AssetSet& set);        // the desktop entry's icon at 64, 128 and 256 pixels

}  // namespace assetgen
