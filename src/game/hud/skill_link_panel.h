#pragma once
// The main weapon panel: the weapon in hand (a click takes it off), the weapons of the bag with
// the detail dialog to equip or sell them, and for a dark weapon its sockets. The whole gem bag is
// listed with its count, every gem can be thrown away, and gems that do not fit the weapon in hand
// are greyed and refused with a notice. Every change goes through the character's record and
// rebuilds the panel, which keeps its scroll place.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"
#include "game/hud/modal_panel.h"
#include "game/rules/game_data.h"

namespace eh {
class VBox;
}

namespace eh::game {

// "爆炸箭矢：箭矢命中时产生范围爆炸" without the name: the effect's text, empty when unknown.
std::string _socket_gem_desc(const Gem& gem);
// The weapon's affix lines, then its effects' names, joined by " · ".
std::string _main_base_summary(const MainWeapon& weapon);

class SkillLinkPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "SkillLinkPanel";
    static constexpr Vec2 AREA_SIZE{640, 500};
    static constexpr Vec2 SLOT_SIZE{600, 60};
    static constexpr Vec2 SOCKET_SIZE{130, 56};
    static constexpr Vec2 GEM_SIZE{480, 40};
    static constexpr Vec2 DISCARD_SIZE{90, 40};
    static constexpr Vec2 WEAPON_SIZE{600, 44};
    static constexpr Color HEADING_COLOR{1.0f, 0.85f, 0.4f};
    static constexpr Color TIP_COLOR{0.65f, 0.65f, 0.65f};
    static constexpr Color UNFIT_GEM_COLOR{0.55f, 0.55f, 0.55f};
    static constexpr const char* EMPTY_HAND_TEXT = "未装备主武器\n（去商人购买，或在下方列表点「装备」）";
    static constexpr const char* EMPTY_HAND_NOTICE = "去商人购买，或在下方列表点「装备」";
    static constexpr const char* UNEQUIPPED_NOTICE = "已卸下主武器";
    static constexpr const char* SLOT_TIP = "点上面的当前武器可卸下；把鼠标悬停上去可看全部词缀效果";
    // A second click on the selected socket takes its gem out; the tip says so.
    static constexpr const char* SOCKET_TIP =
        "点上面的槽选中它，再点下方一颗宝石插入\n已满槽会先自动取下原宝石\n再点一次已选中的槽可取下其中的宝"
        "石";
    static constexpr const char* DISCARD_TEXT = "丢弃";
    static constexpr const char* NO_SOCKETS_NOTICE = "只有暗金武器有镶嵌槽";
    static constexpr const char* FOOTNOTE =
        "词缀说明：属性词缀常见可叠加；特殊效果少见（横扫/投掷/爆炸箭整把最多一条）";
    // Buttons are named this and their index: bag index, gem-bag index, socket index.
    static constexpr const char* WEAPON_PREFIX = "PackWeapon_";
    static constexpr const char* GEM_PREFIX = "Gem_";
    static constexpr const char* DISCARD_PREFIX = "DiscardGem_";
    static constexpr const char* SOCKET_PREFIX = "Socket_";

    // `socket_selected` is the HUD's, so the choice outlives the panel.
    explicit SkillLinkPanel(int64_t& socket_selected) : _socket_selected(socket_selected) {}

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    void _on_main_slot_clicked(PanelContext& ctx);
    void _on_pack_main_weapon(PanelContext& ctx, int64_t index);
    void _on_socket_slot_clicked(PanelContext& ctx, int64_t socket);
    void _on_socket_gem_clicked(PanelContext& ctx, int64_t gem_index);
    // Asks first; a yes throws the gem away.
    void _on_discard_gem_clicked(PanelContext& ctx, int64_t gem_index);
    // Shows the notice only: no control calls it.
    static void _on_rune_slot_clicked(PanelContext& ctx, int64_t index);

    // The scroll place the next build starts from.
    float kept_scroll() const { return *_scroll; }

private:
    void _build_socket_section(PanelContext& ctx, VBox* column, const MainWeapon& weapon);
    void _build_gem_list(PanelContext& ctx, VBox* column);
    void _build_pack_weapons(PanelContext& ctx, VBox* column);

    int64_t& _socket_selected;
    // Written by the old scroll area as it goes, read by the new one.
    std::shared_ptr<float> _scroll = std::make_shared<float>(0.0f);
};

}  // namespace eh::game
