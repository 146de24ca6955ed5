/*
 * Stores the type, value and colour given to setup on an Area; the other hooks have empty bodies.
 */
#include "game/resource_pickup.h"

namespace eh::game {

ResourcePickup::ResourcePickup() : Area("ResourcePickup") {}
void ResourcePickup::setup(std::string t, int64_t v, Color c) {
    pickup_type = std::move(t);
    value = v;
    color = c;
}
void ResourcePickup::_ready() {}
void ResourcePickup::_process(double) {}
void ResourcePickup::_collect() {}

}  // namespace eh::game
