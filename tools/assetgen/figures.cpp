// Every character is one side-view rig (legs, torso, arms, head, a held
// weapon) posed per frame and dressed per kind, so the player, the merchant and
// the enemies share proportions, lighting and animation timing.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art.h"
#include "palette.h"

namespace assetgen {

namespace {

constexpr float PI = 3.14159265f;

enum class Anim { IDLE, WALK, ATTACK, DEATH, HURT };
enum class Head { HAIR, HELMET, HOOD, PLUMED_HELM, HORNED };
enum class Body { TUNIC, ARMOUR, ROBE, BRUTE };
enum class Weapon { NONE, CLUB, SWORD, GREATSWORD, SPIKED_CLUB, FIRE_STAFF, WALKING_STAFF };
// Picks the key-frame tables for ATTACK in pose_for(): SWING moves the held weapon and leaves an
// arc, CAST grows an orb in the near hand and releases it.
enum class Style { SWING, CAST };

// One animation to export. name becomes part of the stored file name, and frames is also the cycle
// length given to pose_for(), so idle covers one full sway whether it has 3 frames or 4.
struct AnimSpec {
    Anim anim;
    const char* name;
    int frames;
};

// Proportions in rig units (one unit is one pixel at scale 1).
struct Build {
    // The order of these fields matters: boss_look() fills them by position, so inserting or
    // moving one would silently change its proportions.
    float leg = 7, leg_w = 3, torso = 8, shoulder_w = 8, hip_w = 8, arm = 6, arm_w = 2, head_r = 4;
    float head_dx = 0, head_dy = 0;  // a hunched head sits forward and low
};

// What stays the same for one kind of character across its frames, while Pose holds what changes.
// The defaults describe a figure of normal size, so the cast functions set only what differs.
struct Look {
    int frame = 32;  // square frame size in pixels
    float k = 1;     // rig scale
    Build build;
    // Several ramps serve more than one part. hair also colours the helmet, hood and plumed helm,
    // legs also colours the brute's loincloth, and plume is read only for PLUMED_HELM.
    Ramp skin, hair, body, trim, legs, boots, sleeve, plume;
    Head head = Head::HAIR;
    Body body_kind = Body::TUNIC;
    Weapon weapon = Weapon::NONE;
    Style style = Style::SWING;
    Color eye = pal::EYE_DARK;
    // Puts the weapon in the far hand, behind the body and nearly upright whatever Pose::weapon
    // says, which leaves the near hand free.
    bool weapon_in_back_hand = false;
    bool pack = false;
    bool hooded_face_dark = false;
    bool beard = false;
    // Read only for the TUNIC and ARMOUR torsos.
    bool chest_plate = false;
    float arm_rest = 0.22f;  // how far forward the near arm hangs at rest
};

// One frame's stance. Angles are in radians as limb_dir takes them; offsets and lengths are in rig
// units, which Rig multiplies by the look's scale. The defaults stand still with no effects, so
// pose_for() sets only what an animation moves.
struct Pose {
    // y grows downwards, so a positive bob lowers the body; positive lean and shift go forwards.
    float bob = 0, lean = 0, shift = 0;
    float leg_front = 0, leg_back = 0, lift_front = 0, lift_back = 0;
    float arm_front = 0.22f, arm_back = -0.18f;
    float weapon = 2.5f;  // absolute angle of the held weapon, as limb_dir
    float hem = 0;
    bool eyes_shut = false;
    // An alpha of 0 means no arc is drawn, and an orb radius of 0 means no orb.
    float swoosh_from = 0, swoosh_to = 0, swoosh_alpha = 0;
    float orb = 0, orb_reach = 0;
    bool sparks = false;
    float fall = 0;  // 0 standing, 1 lying on the back
    float alpha = 1;
};

// Joint positions in pixels.
struct Joints {
    // The suffix f marks the near limb, drawn over the torso or the other leg, and b marks the far
    // one, drawn in darker tones.
    Vec hip_f, hip_b, foot_f, foot_b, shoulder_f, shoulder_b, hand_f, hand_b, head, hip_c, shoulder_c;
};

// Turns a Look and a Pose into pixel positions. It keeps references, so both must outlive it;
// render_frame() builds it from its own parameters.
struct Rig {
    const Look& look;
    const Pose& pose;
    Vec origin;  // ground point under the figure, in pixels

    // Rig space has its zero on the ground between the feet, with negative y going up. With the
    // origin at (16, 29), scale 1 and no shift, at(0, -15) is pixel position (16, 14).
    Vec at(float x, float y) const { return {origin.x + (x + pose.shift) * look.k, origin.y + y * look.k}; }
    float px(float units) const { return units * look.k; }

    Joints solve() const {
        const Build& b = look.build;
        Joints j;
        // With the default build the hips sit at -7 and the shoulders at -15. A bob of 1 lowers
        // both by one unit, while the feet are worked out from the ground and stay put.
        float hip_y = -b.leg + pose.bob;
        float top_y = hip_y - b.torso;
        j.hip_c = at(0, hip_y);
        j.shoulder_c = at(pose.lean, top_y);
        j.hip_f = at(1.2f, hip_y);
        j.hip_b = at(-1.2f, hip_y);
        auto foot = [&](Vec hip, float angle, float lift) {
            float reach = (origin.y - hip.y) / look.k - lift;  // legs always reach the ground
            // Dividing by the cosine lengthens a swung leg so that its foot still lands on the
            // ground line, or exactly lift units above it. A reach of 7 at an angle of 0.5 needs a
            // length of about 7.98. The angle must stay well inside a quarter turn, where the
            // cosine reaches 0; the poses go no further than 0.5.
            float len = reach / std::cos(angle);
            return hip + limb_dir(angle) * px(len);
        };
        j.foot_f = foot(j.hip_f, pose.leg_front, pose.lift_front);
        j.foot_b = foot(j.hip_b, pose.leg_back, pose.lift_back);
        j.shoulder_f = at(pose.lean + 0.8f, top_y + 1.2f);
        j.shoulder_b = at(pose.lean - 1.2f, top_y + 1.2f);
        j.hand_f = j.shoulder_f + limb_dir(pose.arm_front) * px(b.arm);
        j.hand_b = j.shoulder_b + limb_dir(pose.arm_back) * px(b.arm);
        // The head takes 1.3 times the lean, so it leads the torso when the figure tips. The 0.3
        // sinks it slightly into the shoulders, which leaves no gap at the neck.
        j.head = at(pose.lean * 1.3f + 0.8f + b.head_dx, top_y - b.head_r + 0.3f + b.head_dy);
        return j;
    }
};

// ---- body parts ----

void draw_leg(Image& img, const Rig& rig, Vec hip, Vec foot, bool front) {
    const Look& l = rig.look;
    // The far leg takes the darkest tone, which keeps the two legs apart where they cross.
    const Color& cloth = front ? l.legs.mid : l.legs.lo;
    const Color& boot = front ? l.boots.mid : l.boots.lo;
    float w = rig.px(l.build.leg_w);
    img.stroke(hip, foot, w, cloth);
    // The boot covers the last 45 percent of the leg at the same width, so it has to be drawn
    // after the cloth to replace it.
    Vec knee = hip + (foot - hip) * 0.55f;
    img.stroke(knee, foot, w, boot);
    // The foot points forward.
    img.stroke(foot + Vec{-rig.px(0.6f), -rig.px(0.5f)}, foot + Vec{rig.px(1.6f), -rig.px(0.5f)},
               rig.px(1.6f), boot);
}

void draw_arm(Image& img, const Rig& rig, Vec shoulder, Vec hand, bool front) {
    const Look& l = rig.look;
    float w = rig.px(l.build.arm_w);
    // The elbow lies on the straight line from shoulder to hand, so it only marks where the sleeve
    // ends and skin begins; the arm does not bend.
    Vec elbow = shoulder + (hand - shoulder) * 0.55f;
    img.stroke(shoulder, elbow, w, front ? l.sleeve.mid : l.sleeve.lo);
    img.stroke(elbow, hand, w * 0.9f, front ? l.skin.mid : l.skin.lo);
    img.fill_ellipse(hand.x, hand.y, rig.px(1.2f), rig.px(1.2f), front ? l.skin.hi : l.skin.mid);
}

void draw_torso(Image& img, const Rig& rig, const Joints& j) {
    const Look& l = rig.look;
    const Build& b = l.build;
    // Half-widths, because the outlines below are built outwards from the centre line.
    float sw = rig.px(b.shoulder_w) * 0.5f, hw = rig.px(b.hip_w) * 0.5f;
    Vec s = j.shoulder_c, h = j.hip_c;
    switch (l.body_kind) {
        case Body::TUNIC:
        case Body::ARMOUR: {
            // The polygon runs past the hip line to cover the tops of the legs, which were drawn
            // earlier.
            float skirt = rig.px(l.body_kind == Body::TUNIC ? 2.0f : 1.2f);
            img.shade_polygon(
                {{s.x - sw, s.y}, {s.x + sw, s.y}, {h.x + hw, h.y + skirt}, {h.x - hw, h.y + skirt}}, l.body);
            if (l.chest_plate) {
                // Chest plate over the tabard.
                img.shade_ellipse(s.x + rig.px(0.6f), s.y + rig.px(2.6f), sw * 0.8f, rig.px(2.6f), l.trim);
            }
            Vec belt{h.x, h.y - rig.px(0.6f)};
            img.stroke({belt.x - hw, belt.y}, {belt.x + hw - 0.5f, belt.y}, rig.px(1.3f), pal::LEATHER.lo);
            // The buckle sits forward of the middle, towards the side the figure faces. Its height
            // is cut to whole pixels, and the minimum of 1 keeps it visible at small scales.
            img.fill_rect(static_cast<int>(belt.x + hw * 0.45f), static_cast<int>(belt.y - rig.px(0.6f)), 1,
                          std::max(1, static_cast<int>(rig.px(1.2f))), pal::GOLD.mid);
            break;
        }
        case Body::ROBE: {
            // Measured from the ground and not from the hips, so the hem keeps its height while
            // the body bobs. The gap of 1.2 units lets the feet show.
            float hem_y = rig.origin.y - rig.px(1.2f);
            // The front corner takes the full sway and the rear one half of it, so the robe
            // changes shape as it swings and does not just slide sideways.
            float sway = rig.px(rig.pose.hem);
            float flare = rig.px(2.2f);
            std::vector<Vec> robe{{s.x - sw, s.y},
                                  {s.x + sw, s.y},
                                  {h.x + hw + flare + sway, hem_y},
                                  {h.x - hw - flare + sway * 0.5f, hem_y}};
            img.shade_polygon(robe, l.body);
            img.stroke({h.x - hw - flare + sway * 0.5f, hem_y - 0.5f},
                       {h.x + hw + flare + sway - 0.6f, hem_y - 0.5f}, rig.px(1.4f), l.trim.mid);
            img.stroke({h.x - hw, h.y - rig.px(0.8f)}, {h.x + hw, h.y - rig.px(0.8f)}, rig.px(1.2f),
                       l.trim.lo);
            break;
        }
        case Body::BRUTE: {
            // Broad shoulders over a round belly.
            img.shade_polygon({{s.x - sw, s.y + rig.px(1.5f)},
                               {s.x - sw * 0.6f, s.y - rig.px(1.0f)},
                               {s.x + sw * 0.7f, s.y - rig.px(0.5f)},
                               {s.x + sw, s.y + rig.px(2.0f)},
                               {h.x + hw, h.y},
                               {h.x - hw, h.y}},
                              l.body);
            // The belly goes over the lower edge of the shoulders, and the loincloth and belt then
            // cover its underside, so this order has to stay.
            img.shade_ellipse(h.x + rig.px(1.0f), h.y - rig.px(3.0f), hw, rig.px(3.2f), l.body);
            // Loincloth and a strap across the chest.
            img.shade_polygon({{h.x - hw, h.y - rig.px(1.5f)},
                               {h.x + hw, h.y - rig.px(1.5f)},
                               {h.x + hw * 0.7f, h.y + rig.px(2.5f)},
                               {h.x - hw * 0.7f, h.y + rig.px(2.5f)}},
                              l.legs);
            img.stroke({h.x - hw, h.y - rig.px(1.2f)}, {h.x + hw, h.y - rig.px(1.2f)}, rig.px(1.4f),
                       l.trim.lo);
            img.stroke({s.x - sw * 0.6f, s.y + rig.px(1)}, {h.x + hw * 0.7f, h.y - rig.px(1.8f)},
                       rig.px(1.2f), l.trim.mid);
            break;
        }
    }
}

// Hangs the pack behind the shoulders, from 8.5 to 2.5 units back. It must be drawn before the
// body so that the far arm and the torso overlap it. The top follows the shoulders and the bottom
// the hips, so it bobs with the figure.
void draw_pack(Image& img, const Rig& rig, const Joints& j) {
    Vec s = j.shoulder_c;
    float x0 = s.x - rig.px(8.5f), y0 = s.y - rig.px(1.5f);
    img.shade_polygon({{x0, y0},
                       {s.x - rig.px(2.5f), y0},
                       {s.x - rig.px(2.5f), j.hip_c.y + rig.px(0.5f)},
                       {x0 + rig.px(0.5f), j.hip_c.y + rig.px(0.5f)}},
                      pal::LEATHER);
    img.stroke({x0, y0 + rig.px(4)}, {s.x - rig.px(2.5f), y0 + rig.px(4)}, rig.px(1), pal::LEATHER.lo);
    // Bedroll on top, a pot hanging at the side.
    img.shade_ellipse(x0 + rig.px(3), y0 - rig.px(1.2f), rig.px(3.6f), rig.px(1.7f), pal::CANVAS);
    img.shade_ellipse(x0 + rig.px(0.5f), j.hip_c.y - rig.px(1.5f), rig.px(1.6f), rig.px(1.6f), pal::IRON);
}

void draw_eye(Image& img, const Rig& rig, Vec p, Color eye) {
    int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    // Closed eyes are a line two pixels wide, one row below the open eye. A dark hood fills the
    // face with the outline colour, so the lid keeps part of the eye's own colour to stand out
    // from it.
    if (rig.pose.eyes_shut) {
        Color shut = rig.look.hooded_face_dark ? mix(eye, pal::OUTLINE, 0.55f) : pal::EYE_DARK;
        img.set(x - 1, y + 1, shut);
        img.set(x, y + 1, shut);
        return;
    }
    img.set(x, y, eye);
    // Above a scale of 1.2 the eye is two pixels tall; in this cast that applies to the boss
    // alone.
    if (rig.look.k > 1.2f) img.set(x, y - 1, eye);
}

void draw_head(Image& img, const Rig& rig, const Joints& j) {
    const Look& l = rig.look;
    float r = rig.px(l.build.head_r);
    Vec h = j.head;
    // Places features in head radii from the centre, +x towards the face and +y down, so they
    // follow the head's size. With radius 4 and centre (17, 10), (0.55, 0.05) lands at (19.2,
    // 10.2).
    auto region = [&](float ox, float oy) { return Vec{h.x + ox * r, h.y + oy * r}; };
    switch (l.head) {
        case Head::HAIR: {
            img.shade_ellipse(h.x, h.y, r, r, l.skin);
            // Hair covers the crown and the back of the head.
            for (int y = static_cast<int>(h.y - r - 1); y <= static_cast<int>(h.y + r); ++y)
                for (int x = static_cast<int>(h.x - r - 1); x <= static_cast<int>(h.x + r); ++x) {
                    float nx = (pixel_centre(x) - h.x) / r, ny = (pixel_centre(y) - h.y) / r;
                    // A limit above 1 lets hair overhang the skull: the square root of 1.15 is
                    // about 1.07, so a radius of 4 covers about 4.3. This is why set() is used and
                    // not paint_over(), which would stop at the skin.
                    if (nx * nx + ny * ny > 1.15f) continue;
                    // Covers the crown all the way across and the back down to just above the jaw,
                    // leaving the front of the face bare.
                    if (ny < -0.3f || (nx < -0.2f && ny < 0.65f))
                        img.set(x, y,
                                ny < -0.7f || nx < -0.85f ? l.hair.lo
                                                          : (nx + ny < -0.9f ? l.hair.hi : l.hair.mid));
                }
            img.fill_rect(static_cast<int>(region(-0.3f, -0.4f).x), static_cast<int>(region(0, -0.4f).y),
                          static_cast<int>(r * 1.4f), 1, pal::RED.mid);
            draw_eye(img, rig, region(0.55f, 0.05f), l.eye);
            break;
        }
        case Head::HELMET: {
            img.shade_ellipse(h.x, h.y, r, r, l.skin);
            for (int y = static_cast<int>(h.y - r - 1); y <= static_cast<int>(h.y + r); ++y)
                for (int x = static_cast<int>(h.x - r - 1); x <= static_cast<int>(h.x + r); ++x) {
                    float nx = (pixel_centre(x) - h.x) / r, ny = (pixel_centre(y) - h.y) / r;
                    if (nx * nx + ny * ny > 1.2f) continue;
                    // The shell covers the top and the whole back of the head, lower than hair
                    // does. The brim and nose guard follow, and the eye comes last so that neither
                    // can hide it.
                    if (ny < -0.15f || nx < -0.3f)
                        img.set(
                            x, y,
                            nx + ny < -0.8f ? l.hair.hi : (ny > 0.4f || nx < -0.8f ? l.hair.lo : l.hair.mid));
                }
            img.stroke(region(-1.0f, -0.05f), region(1.05f, -0.05f), 1.0f, l.hair.lo);
            img.stroke(region(0.75f, 0.0f), region(0.75f, 0.55f), 1.0f, l.hair.mid);
            draw_eye(img, rig, region(0.4f, 0.25f), l.eye);
            break;
        }
        case Head::HOOD: {
            // The hood is larger than the head and set slightly back, and the face is a smaller
            // ellipse placed forward inside it, so a rim of cloth is left around the face.
            img.shade_ellipse(h.x - rig.px(0.4f), h.y - rig.px(0.2f), r + rig.px(0.8f), r + rig.px(0.9f),
                              l.hair);
            img.fill_polygon({region(-0.6f, -1.0f), region(-1.9f, -0.2f), region(-0.9f, 0.2f)}, l.hair.lo);
            Vec face = region(0.45f, 0.2f);
            Color face_col = l.hooded_face_dark ? pal::OUTLINE : l.skin.mid;
            img.fill_ellipse(face.x, face.y, r * 0.6f, r * 0.7f, face_col);
            // A dark hood shows two eyes and no skin. Otherwise the beard goes on first, so that
            // the eye and the nose pixel stay on top of it.
            if (l.hooded_face_dark) {
                draw_eye(img, rig, region(0.35f, 0.15f), l.eye);
                draw_eye(img, rig, region(0.85f, 0.15f), l.eye);
            } else {
                if (l.beard)
                    img.fill_ellipse(face.x + r * 0.1f, face.y + r * 0.5f, r * 0.55f, r * 0.45f,
                                     pal::BONE.mid);
                draw_eye(img, rig, region(0.55f, 0.05f), l.eye);
                img.set(static_cast<int>(region(1.05f, 0.35f).x), static_cast<int>(region(1.05f, 0.35f).y),
                        l.skin.mid);
            }
            break;
        }
        case Head::PLUMED_HELM: {
            // Plume sweeps back from the crest.
            for (int i = 0; i <= 6; ++i) {
                float t = static_cast<float>(i) / 6.0f;
                // Seven puffs run from the crest to the back of the helm, lifted by half a sine
                // wave. Halfway they reach 1.4 radii above the centre, and they end 1.7 radii
                // behind it. They shrink on the way, and the helm drawn afterwards hides the root.
                Vec p = region(-0.1f - 1.6f * t, -1.05f - 0.5f * std::sin(t * PI) + 0.3f * t);
                img.fill_ellipse(p.x, p.y, rig.px(1.3f - 0.5f * t), rig.px(1.2f - 0.4f * t),
                                 i % 2 ? l.plume.mid : l.plume.hi);
            }
            // The closed helm hides skin and eyes, so the look's eye colour and the pose's shut
            // eyes have no effect with this head.
            img.shade_ellipse(h.x, h.y, r + 0.2f, r + 0.2f, l.hair);
            img.stroke(region(0.05f, 0.05f), region(1.1f, 0.05f), 1.0f, pal::OUTLINE);
            img.stroke(region(-0.35f, -0.95f), region(-0.35f, 0.85f), 1.0f, l.hair.lo);
            break;
        }
        case Head::HORNED: {
            // A horned bone helm over a tusked face.
            auto horn = [&](float side, const Color& root_c, const Color& tip_c) {
                Vec root = region(-0.2f + side, -0.75f);
                Vec bend = region(-0.1f + side, -1.55f);
                Vec tip = region(0.75f + side, -1.95f);
                img.stroke(root, bend, rig.px(2.0f), root_c);
                img.stroke(bend, tip, rig.px(1.2f), tip_c);
            };
            // The far horn goes behind the skull and the near one is drawn at the end, over the
            // helm. The order gives the depth, and the far horn's darker tones support it.
            horn(-0.55f, pal::BONE.lo, pal::BONE.mid);
            // A dark disc one pixel larger than the head separates it from the shoulders and the
            // far horn, since the outline pass only rims the outer silhouette.
            img.fill_ellipse(h.x, h.y, r + 1.0f, r + 1.0f, pal::OUTLINE);
            img.shade_ellipse(h.x, h.y, r, r, l.skin);
            img.shade_ellipse(h.x + r * 0.4f, h.y + r * 0.62f, r * 0.8f, r * 0.5f, l.skin);
            for (int y = static_cast<int>(h.y - r - 1); y <= static_cast<int>(h.y + r); ++y)
                for (int x = static_cast<int>(h.x - r - 1); x <= static_cast<int>(h.x + r); ++x) {
                    float nx = (pixel_centre(x) - h.x) / r, ny = (pixel_centre(y) - h.y) / r;
                    if (nx * nx + ny * ny > 1.05f) continue;
                    if (ny < -0.1f || nx < -0.35f)
                        img.set(x, y,
                                nx + ny < -0.7f ? pal::BONE.hi
                                                : (ny > 0.3f || nx < -0.7f ? pal::BONE.lo : pal::BONE.mid));
                }
            img.stroke(region(-0.9f, -0.05f), region(1.0f, -0.05f), 1.0f, pal::BONE.lo);
            Vec tusk = region(0.85f, 0.45f);
            img.fill_rect(static_cast<int>(tusk.x), static_cast<int>(tusk.y) - 1, 1, 2, pal::BONE.hi);
            draw_eye(img, rig, region(0.5f, 0.2f), l.eye);
            horn(0.2f, pal::BONE.mid, pal::BONE.hi);
            break;
        }
    }
}

void draw_weapon(Image& img, const Rig& rig, Vec hand, float angle, Weapon kind) {
    Vec d = limb_dir(angle);
    // d runs along the weapon away from the hand and n is perpendicular to it. For a weapon
    // pointing straight forwards, d is (1, 0) and n is (0, 1), which is downwards.
    Vec n{-d.y, d.x};
    // Distance along the weapon in rig units, with 0 at the hand; negative values are the part of
    // the grip or staff behind it.
    auto along = [&](float u) { return hand + d * rig.px(u); };
    switch (kind) {
        case Weapon::NONE:
            break;
        case Weapon::CLUB:
            img.stroke(along(-1), along(3.5f), rig.px(1.5f), pal::WOOD_DARK.mid);
            shaded_stroke(img, along(3.0f), along(6.0f), rig.px(2.2f), pal::WOOD);
            shaded_stroke(img, along(5.5f), along(8.8f), rig.px(3.3f), pal::WOOD);
            break;
        case Weapon::SWORD:
        case Weapon::GREATSWORD: {
            bool great = kind == Weapon::GREATSWORD;
            const Ramp& metal = great ? pal::PALE_METAL : pal::IRON;
            shaded_stroke(img, along(1.2f), along(great ? 11.0f : 8.5f), rig.px(great ? 2.6f : 1.8f), metal);
            img.stroke(along(-1.2f), along(0.6f), rig.px(1.2f), pal::LEATHER.lo);
            float guard = great ? 2.6f : 1.8f;
            img.stroke(along(1) + n * rig.px(guard), along(1) - n * rig.px(guard), rig.px(1.2f),
                       great ? pal::PALE_METAL.lo : pal::GOLD.lo);
            break;
        }
        case Weapon::SPIKED_CLUB: {
            img.stroke(along(-1.5f), along(4), rig.px(2.0f), pal::WOOD_DARK.lo);
            shaded_stroke(img, along(3.5f), along(11.5f), rig.px(4.2f), pal::WOOD_DARK);
            // Spikes on the second side sit 1.2 units further along than those on the first, so
            // the two rows are staggered.
            for (float u : {5.0f, 7.5f, 10.0f}) {
                img.stroke(along(u) + n * rig.px(1.8f), along(u) + n * rig.px(3.0f), rig.px(1.0f),
                           pal::BONE.mid);
                img.stroke(along(u + 1.2f) - n * rig.px(1.8f), along(u + 1.2f) - n * rig.px(3.0f),
                           rig.px(1.0f), pal::BONE.lo);
            }
            img.stroke(along(11.5f), along(12.8f), rig.px(1.0f), pal::BONE.hi);
            break;
        }
        case Weapon::FIRE_STAFF:
        case Weapon::WALKING_STAFF: {
            const Ramp& wood = kind == Weapon::FIRE_STAFF ? pal::WOOD_DARK : pal::WOOD;
            float top_u = kind == Weapon::FIRE_STAFF ? 11.5f : 8.0f;
            img.stroke(along(-6), along(top_u), rig.px(1.4f), wood.mid);
            img.stroke(along(-6) + n * rig.px(0.4f), along(top_u) + n * rig.px(0.4f), 1.0f, wood.hi);
            if (kind == Weapon::FIRE_STAFF) {
                Vec top = along(12.8f);
                img.stroke(along(11) + n * rig.px(1.5f), along(11) - n * rig.px(1.5f), rig.px(1.0f),
                           pal::BONE.lo);
                img.fill_ellipse(top.x, top.y, rig.px(1.8f), rig.px(1.8f), pal::FIRE_ORANGE);
                img.fill_ellipse(top.x - 0.4f, top.y - 0.4f, rig.px(1.0f), rig.px(1.0f), pal::FIRE_CORE);
            } else {
                img.stroke(along(8), along(9.4f) + n * rig.px(1.6f), rig.px(1.4f), wood.mid);
            }
            break;
        }
    }
}

// ---- effects (drawn over the outlined figure, not outlined themselves) ----

void draw_swoosh(Image& fx, const Rig& rig, Vec centre, const Pose& p) {
    if (p.swoosh_alpha <= 0) return;
    // The arc is centred on the shoulder, not the hand. With the default arm of 6 its outer edge
    // is 12.5 units away, around the reach of an outstretched weapon.
    float radius = rig.px(rig.look.build.arm + 6.5f);
    int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float a = p.swoosh_from + (p.swoosh_to - p.swoosh_from) * t;
        Vec q = centre + limb_dir(a) * radius;
        Vec q2 = centre + limb_dir(a) * (radius - rig.px(2.0f));
        // Opacity rises from 30 percent at swoosh_from to the full value at swoosh_to, and the
        // strokes widen as well, so swoosh_to is the leading end. Neighbouring strokes overlap and
        // blend, which makes the arc denser than one stroke's alpha suggests.
        float alpha = p.swoosh_alpha * (0.3f + 0.7f * t);
        fx.blend_stroke(q2, q, rig.px(1.0f + 1.0f * t), pal::WHITE.with_alpha(alpha));
    }
}

void draw_fire_orb(Image& fx, Vec c, float r) {
    if (r <= 0) return;
    // Only the halo is blended; the discs after it overwrite what is there. They shrink and move
    // up and left, which puts the hot core on the lit side.
    fx.blend_ellipse(c.x, c.y, r + 1.5f, r + 1.5f, pal::FIRE_ORANGE.with_alpha(0.35f));
    fx.fill_ellipse(c.x, c.y, r, r, pal::FIRE_RED);
    fx.fill_ellipse(c.x - r * 0.15f, c.y - r * 0.15f, r * 0.7f, r * 0.7f, pal::FIRE_ORANGE);
    fx.fill_ellipse(c.x - r * 0.3f, c.y - r * 0.3f, r * 0.4f, r * 0.4f, pal::FIRE_CORE);
}

// ---- poses ----

// How the weapon is carried when not striking.
float rest_angle(const Look& look) {
    // Angles above pi / 2 point the weapon upwards and those below it downwards. 1.8 holds the
    // sword a little above level, while 1.05 lets the spiked club hang forwards. The fire staff
    // gets the default, which has no visible effect in the back hand.
    switch (look.weapon) {
        case Weapon::SWORD:
            return 1.8f;
        case Weapon::GREATSWORD:
            return 2.1f;
        case Weapon::SPIKED_CLUB:
            return 1.05f;
        case Weapon::WALKING_STAFF:
            return PI - 0.1f;
        case Weapon::CLUB:
            return 1.25f;
        default:
            return 2.4f;
    }
}

// Builds the pose for frame f of n from the defaults each time, keeping nothing between calls, so
// frames can be made in any order. n must be greater than 0.
Pose pose_for(Anim anim, int f, int n, const Look& look) {
    Pose p;
    // Frame n would equal frame 0, so a loop closes without a repeated frame. Four frames fall at
    // 0, a quarter, a half and three quarters of the turn.
    float phase = 2 * PI * static_cast<float>(f) / static_cast<float>(n);
    float rest = rest_angle(look);
    p.weapon = rest;
    switch (anim) {
        case Anim::IDLE:
            // The body drops by one unit for the second part of the cycle: frames 2 and 3 of 4, or
            // frame 2 of 3.
            p.bob = f * 2 >= n ? 1.0f : 0.0f;
            p.arm_front = look.arm_rest + 0.08f * std::sin(phase);
            p.arm_back = -0.18f - 0.08f * std::sin(phase);
            p.weapon = rest + 0.06f * std::sin(phase);
            break;
        case Anim::WALK: {
            float s = std::sin(phase), c = std::cos(phase);
            p.leg_front = 0.5f * s;
            p.leg_back = -0.5f * s;
            // The sine sets the leg's angle, so a positive cosine means the front leg is moving
            // forwards; it is lifted then and planted on the way back. With six frames it is up in
            // 5, 0 and 1, and the back leg in 2, 3 and 4.
            p.lift_front = c > 0.3f ? 1.2f : 0.0f;
            p.lift_back = c < -0.3f ? 1.2f : 0.0f;
            // Each arm swings against the leg on its own side.
            p.arm_front = 0.2f - 0.55f * s;
            p.arm_back = -0.1f + 0.55f * s;
            // The body is high when the legs are spread and one unit lower as they pass each
            // other, frames 0 and 3 of 6.
            p.bob = std::fabs(s) > 0.5f ? 0.0f : 1.0f;
            p.lean = 0.6f;
            p.weapon = rest - 0.3f * s;
            p.hem = 0.8f * s;
            break;
        }
        case Anim::ATTACK: {
            if (look.style == Style::SWING) {
                // The columns of these tables are the six frames and have to be edited together.
                // The arm goes back, rises past vertical at 3.5, then comes down through 2.5 and
                // 1.35 while the lean turns from backwards to forwards.
                static const std::array<float, 6> ARM{-0.6f, 3.5f, 2.5f, 1.35f, 0.85f, 0.45f};
                static const std::array<float, 6> WEAPON{-1.3f, 4.3f, 2.8f, 1.45f, 0.95f, 1.3f};
                static const std::array<float, 6> LEAN{-1, -1.2f, 0, 1.2f, 1, 0.3f};
                static const std::array<float, 6> BACK_ARM{0.3f, 0.6f, -0.2f, -0.7f, -0.5f, -0.2f};
                static const std::array<float, 6> STEP{0, 0, 0.2f, 0.35f, 0.35f, 0.1f};
                static const std::array<float, 6> BOB{1, 0, 0, 1, 1, 0};
                static const std::array<float, 6> SWOOSH{0, 0, 0.45f, 0.9f, 0.4f, 0};
                // The index wraps at 6 whatever n is, so an attack with fewer frames would be cut
                // short and a longer one would start over.
                int i = f % 6;
                p.arm_front = ARM[i];
                p.weapon = WEAPON[i];
                p.lean = LEAN[i];
                p.arm_back = BACK_ARM[i];
                p.leg_front = STEP[i];
                p.leg_back = -STEP[i];
                p.bob = BOB[i];
                p.swoosh_alpha = SWOOSH[i];
                // The arc trails the blow: frame 2 covers 4.1 to 2.6, frame 3 the whole sweep from
                // 4.1 to 1.3, and frame 4 the tail from 2.6 to 0.9. In the other frames its alpha
                // is 0.
                p.swoosh_from = i == 4 ? 2.6f : 4.1f;
                p.swoosh_to = i == 2 ? 2.6f : (i == 3 ? 1.3f : 0.9f);
            } else {
                static const std::array<float, 6> ARM{-0.4f, -1.0f, -1.7f, 1.5f, 1.45f, 0.6f};
                // The orb grows while the arm draws back, is largest in frame 3 as the arm thrusts
                // forwards, and is gone in frame 4, where sparks take its place.
                static const std::array<float, 6> ORB{1.2f, 1.9f, 2.6f, 3.0f, 0, 0};
                static const std::array<float, 6> LEAN{0, -1, -1.2f, 1.2f, 1, 0.3f};
                int i = f % 6;
                p.arm_front = ARM[i];
                p.orb = ORB[i];
                p.orb_reach = i == 3 ? 3.0f : 0.0f;
                p.sparks = i == 4;
                p.lean = LEAN[i];
                p.leg_front = i >= 3 && i <= 4 ? 0.3f : 0.0f;
                p.leg_back = -p.leg_front;
                // With the weapon in the back hand, the adjustment at the end of this function
                // narrows the swing and turns -0.45 into about -0.83.
                p.arm_back = -0.45f;
            }
            break;
        }
        case Anim::HURT: {
            static const std::array<float, 3> LEAN{-2.0f, -1.5f, -0.5f};
            static const std::array<float, 3> SHIFT{-1.0f, -1.0f, 0.0f};
            static const std::array<float, 3> ARM{1.1f, 0.8f, 0.4f};
            int i = f % 3;
            p.lean = LEAN[i];
            p.shift = SHIFT[i];
            p.arm_front = ARM[i];
            p.arm_back = -ARM[i] * 0.8f;
            // The knocked-back weapon returns to rest in even steps: 0.9, 0.45 and 0 are added
            // over the three frames.
            p.weapon = rest + 0.9f * (1 - static_cast<float>(i) / 2.0f);
            p.eyes_shut = i < 2;
            p.bob = i == 1 ? 1.0f : 0.0f;
            break;
        }
        case Anim::DEATH: {
            // The fall goes slightly past flat, 1.04 quarter turns or about 94 degrees, and
            // settles back to 1 in the last frame. The fade begins with the overshoot.
            static const std::array<float, 6> FALL{0, 0.15f, 0.42f, 0.78f, 1.04f, 1.0f};
            static const std::array<float, 6> ALPHA{1, 1, 1, 1, 0.85f, 0.55f};
            int i = f % 6;
            float step = static_cast<float>(i);
            p.fall = FALL[i];
            p.alpha = ALPHA[i];
            p.lean = i == 0 ? -2.0f : -1.0f;
            p.eyes_shut = true;
            p.arm_front = 1.0f + 0.35f * step;
            p.arm_back = -0.8f - 0.2f * step;
            p.weapon = rest + 0.4f * step;
            p.leg_front = 0.15f * std::min(step, 3.0f);
            break;
        }
    }
    // The staff hand stays back, clear of the body.
    if (look.weapon_in_back_hand && anim != Anim::DEATH) p.arm_back = -0.75f + 0.3f * (p.arm_back + 0.18f);
    return p;
}

// ---- composing one frame ----

Image render_frame(const Look& look, const Pose& pose) {
    int size = look.frame;
    float extent = static_cast<float>(size);
    // Leaves three units below the feet for the shadow and outline. A frame of 32 at scale 1 puts
    // the ground point at (16, 29), and the boss's 48 at scale 1.5 puts it at (24, 43.5).
    Vec origin{extent * 0.5f, extent - 3.0f * look.k};
    Rig rig{look, pose, origin};
    Joints j = rig.solve();
    // Two layers, because the body gets a dark rim later and the glowing effects must not.
    Image body(size, size), fx(size, size);

    Weapon back_weapon = look.weapon_in_back_hand ? look.weapon : Weapon::NONE;
    Weapon front_weapon = look.weapon_in_back_hand ? Weapon::NONE : look.weapon;

    // Parts are painted from back to front, and this order is the only depth there is: pack, far
    // arm with its weapon, legs, torso, head, then the near weapon and arm. Moving a call changes
    // what covers what.
    if (look.pack) draw_pack(body, rig, j);
    draw_weapon(body, rig, j.hand_b, back_weapon == Weapon::NONE ? 0 : PI - 0.08f, back_weapon);
    draw_arm(body, rig, j.shoulder_b, j.hand_b, false);
    draw_leg(body, rig, j.hip_b, j.foot_b, false);
    draw_leg(body, rig, j.hip_f, j.foot_f, true);
    draw_torso(body, rig, j);
    draw_head(body, rig, j);
    draw_weapon(body, rig, j.hand_f, pose.weapon, front_weapon);
    // A dark contour keeps the near arm readable over the torso.
    body.stroke(j.shoulder_f, j.hand_f, rig.px(look.build.arm_w) + 2.0f, pal::OUTLINE);
    draw_arm(body, rig, j.shoulder_f, j.hand_f, true);
    // The shoulder guard goes on after the near arm to hide the joint where the sleeve meets the
    // torso.
    if (look.body_kind == Body::ARMOUR || look.body_kind == Body::BRUTE)
        body.shade_ellipse(j.shoulder_f.x, j.shoulder_f.y - 0.3f, rig.px(1.9f), rig.px(1.7f), look.trim);

    draw_swoosh(fx, rig, j.shoulder_f, pose);
    draw_fire_orb(fx, j.hand_f + limb_dir(pose.arm_front) * rig.px(pose.orb_reach), rig.px(pose.orb));
    if (pose.sparks) {
        // A fixed seed gives the same spark pattern in each run. The braces around the two range()
        // calls matter too, since they fix the order of evaluation: x is drawn before y.
        Rng rng(hash_name("cast sparks"));
        for (int i = 0; i < 6; ++i) {
            Vec s = j.hand_f + Vec{rng.range(1, 7) * look.k, rng.range(-3, 3) * look.k};
            fx.set(static_cast<int>(s.x), static_cast<int>(s.y), i % 2 ? pal::FIRE_YELLOW : pal::FIRE_ORANGE);
        }
    }

    // The shadow widens as the figure goes from standing to lying, from a radius of 6.5 units to
    // 11 at a fall of 1.
    float shadow_rx = rig.px(6.5f) + pose.fall * rig.px(4.5f);
    if (pose.fall > 0) {
        // Topple backwards about the feet, then settle the body inside the frame.
        float angle = -pose.fall * PI * 0.5f;
        // A negative angle takes the head to the left, behind the feet. The body would then run
        // out of the frame on that side, so it slides forwards by up to 9.5 units as it falls.
        Vec offset{pose.fall * rig.px(9.5f), 0};
        body = body.transformed(angle, origin, offset);
        fx = fx.transformed(angle, origin, offset);
        // Measured on the body alone, and the effects move by the same amount so they stay
        // attached. The side limits leave one free column for the rim that outline() adds next,
        // and the vertical step lifts a body that has sunk below the ground line.
        Box b = body.bounds();
        int dx = 0, dy = 0;
        if (!b.empty()) {
            if (static_cast<float>(b.y1) > origin.y) dy = static_cast<int>(origin.y) - b.y1;
            if (b.x0 < 1) dx = 1 - b.x0;
            if (b.x1 > size - 2) dx = size - 2 - b.x1;
        }
        body = body.shifted(dx, dy);
        fx = fx.shifted(dx, dy);
    }
    // Outlined after turning and shifting, so the rim is drawn fresh at one pixel. Rotating a
    // finished rim with nearest sampling would break it up.
    body.outline(pal::OUTLINE);

    Image out(size, size);
    float shadow_x = pose.fall > 0 ? origin.x + pose.fall * rig.px(2.0f) : origin.x + rig.px(pose.shift);
    // The shadow goes in first, beneath the body and effects. Since it is part of the same image,
    // fade() dims it together with a dying figure.
    draw_shadow(out, shadow_x, origin.y, shadow_rx, rig.px(2.0f));
    out.draw(body, 0, 0);
    out.draw(fx, 0, 0);
    if (pose.alpha < 1) out.fade(pose.alpha);
    return out;
}

// `enlarge`: the whole factor the game shows the figure at. Its frames are stored that much
// bigger (each pixel a block), so the game copies them unscaled and they look the same.
void add_animations(AssetSet& set, const std::string& folder, const Look& look,
                    const std::vector<AnimSpec>& anims, int enlarge) {
    // Each frame goes through the same steps: pose, render at the small size, then enlarge.
    // Outlines and strokes are therefore worked out on small pixels and grow into even blocks.
    for (const AnimSpec& a : anims)
        for (int f = 0; f < a.frames; ++f) {
            char name[96];
            // snprintf cuts a name off after 95 characters, so folder and animation names have to
            // stay well below that to remain distinct.
            std::snprintf(name, sizeof name, "%s/%s_%d.png", folder.c_str(), a.name, f);
            set.add(name, render_frame(look, pose_for(a.anim, f, a.frames, look)).scaled(enlarge));
        }
}

// The counts match the tables in pose_for(): six entries for attack and death, three for hurt.
// Changing one here means changing the tables as well.
const std::vector<AnimSpec> ENEMY_ANIMS{{Anim::IDLE, "idle", 4},
                                        {Anim::WALK, "walk", 6},
                                        {Anim::ATTACK, "attack", 6},
                                        {Anim::DEATH, "death", 6},
                                        {Anim::HURT, "hurt", 3}};

// ---- the cast ----

Look player_look() {
    // Frame size, scale and build keep their defaults, a 32-pixel frame at scale 1.
    Look l;
    l.skin = pal::SKIN;
    l.hair = pal::HAIR;
    l.body = pal::TUNIC;
    l.trim = pal::LEATHER;
    l.legs = pal::LEATHER;
    l.boots = pal::BOOT;
    l.sleeve = pal::TUNIC;
    l.head = Head::HAIR;
    l.body_kind = Body::TUNIC;
    l.weapon = Weapon::CLUB;
    return l;
}

Look merchant_look() {
    Look l;
    l.skin = pal::SKIN;
    l.hair = Ramp{rgb(0x6e9a6a), rgb(0x4c7650), rgb(0x34523a)};
    l.body = Ramp{rgb(0xb88a5a), rgb(0x8e6640), rgb(0x644428)};
    l.trim = pal::GOLD;
    l.legs = pal::LEATHER;
    l.boots = pal::BOOT;
    l.sleeve = l.body;
    l.head = Head::HOOD;
    l.body_kind = Body::ROBE;
    l.weapon = Weapon::WALKING_STAFF;
    l.pack = true;
    l.beard = true;
    // Holds the near arm well forwards, so the upright staff stands in front of the robe and not
    // across it.
    l.arm_rest = 1.05f;
    return l;
}

Look soldier_look() {
    Look l;
    l.skin = pal::ASH_SKIN;
    // With the HELMET head this ramp is the metal of the helmet, not hair.
    l.hair = pal::IRON;
    l.body = pal::RED;
    l.trim = pal::IRON;
    l.legs = pal::CLOTH_DARK;
    l.boots = pal::BOOT;
    l.sleeve = pal::CLOTH_DARK;
    l.head = Head::HELMET;
    l.body_kind = Body::ARMOUR;
    l.weapon = Weapon::SWORD;
    l.eye = pal::EYE_RED;
    return l;
}

Look caster_look() {
    Look l;
    l.skin = pal::ASH_SKIN;
    l.hair = pal::ROBE;
    l.body = pal::ROBE;
    l.trim = pal::GOLD;
    l.legs = pal::CLOTH_DARK;
    l.boots = pal::CLOTH_DARK;
    l.sleeve = pal::ROBE;
    l.head = Head::HOOD;
    l.hooded_face_dark = true;
    l.body_kind = Body::ROBE;
    l.weapon = Weapon::FIRE_STAFF;
    // Frees the near hand for the orb, which is drawn at that hand during the cast.
    l.weapon_in_back_hand = true;
    l.style = Style::CAST;
    l.eye = pal::EYE_EMBER;
    return l;
}

// Pale on purpose: the game tints the elite gold.
Look elite_look() {
    Look l;
    l.skin = pal::PALE_METAL;
    l.hair = pal::PALE_METAL;
    l.body = Ramp{rgb(0xd0ccc4), rgb(0xaaa69e), rgb(0x807c76)};
    l.trim = pal::PALE_METAL;
    l.plume = pal::RED;
    l.legs = Ramp{rgb(0xa8a6a4), rgb(0x8a8886), rgb(0x646260)};
    l.boots = Ramp{rgb(0xd8d6d0), rgb(0xb4b2ae), rgb(0x8a8886)};
    l.sleeve = Ramp{rgb(0xb8b6b2), rgb(0x96948f), rgb(0x706e6a)};
    l.head = Head::PLUMED_HELM;
    l.body_kind = Body::ARMOUR;
    l.weapon = Weapon::GREATSWORD;
    l.chest_plate = true;
    return l;
}

Look boss_look() {
    Look l;
    l.frame = 48;
    // 48 pixels at 1.5 per unit is again a frame of 32 units, so the boss looks bigger through its
    // build and its larger pixel size, not through a tighter crop.
    l.k = 1.5f;
    // By position: leg 5.5 and its width 3.6, torso 9, shoulders 13, hips 10, arm 7 and its width
    // 3.8, head radius 4, then the head moved 2.4 forwards and 2.6 down for the hunch.
    l.build = Build{5.5f, 3.6f, 9.0f, 13.0f, 10.0f, 7.0f, 3.8f, 4.0f, 2.4f, 2.6f};
    l.skin = pal::BRUTE_SKIN;
    l.hair = pal::BRUTE_SKIN;
    l.body = pal::BRUTE_SKIN;
    l.trim = pal::IRON;
    l.legs = pal::CLOTH_DARK;
    l.boots = pal::BOOT;
    l.sleeve = pal::BRUTE_SKIN;
    l.skin = pal::BRUTE_SKIN;
    l.head = Head::HORNED;
    l.body_kind = Body::BRUTE;
    l.weapon = Weapon::SPIKED_CLUB;
    l.eye = pal::EYE_RED;
    return l;
}

}  // namespace

// Renders the whole cast into set, under names such as player_anim/idle_0.png. After enlarging,
// the frames of the player, merchant, soldier and caster are 64 pixels square, the elite's 32 and
// the boss's 144.
void add_characters(AssetSet& set) {
    // Shown at 2x; the boss at 3x (1.5 on a body of 2). The elite is shown at 3.2x, no whole
    // factor, so it stays small and is scaled when drawn (there are few of them).
    add_animations(set, "player_anim", player_look(),
                   {{Anim::IDLE, "idle", 4}, {Anim::WALK, "walk", 6}, {Anim::ATTACK, "attack", 6}}, 2);
    add_animations(set, "npc_merchant", merchant_look(), {{Anim::IDLE, "idle", 3}}, 2);
    add_animations(set, "enemy_anim", soldier_look(), ENEMY_ANIMS, 2);
    add_animations(set, "ranged_anim", caster_look(), ENEMY_ANIMS, 2);
    add_animations(set, "rare_anim", elite_look(), ENEMY_ANIMS, 1);
    add_animations(set, "boss_anim", boss_look(), ENEMY_ANIMS, 3);
}

}  // namespace assetgen
