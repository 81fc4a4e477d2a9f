/*
 * Reads the fish and diver layout files from the asset folder and turns them into art
 * descriptions. Both loaders parse the JSON afresh on each call and start from the default values
 * of their result, so an absent file or entry leaves usable art. The diver also has a built-in set
 * of parts to fall back on.
 */
#include "scenes/ArtLayout.h"

#include "core/Engine.h"
#include "core/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ld {

namespace {
nlohmann::json readLayout(const std::string& file) {
    auto* e = Engine::currentOrNull();
    if (!e || e->resources().assetFolder().empty()) return {};
    std::ifstream in(e->resources().assetFolder() + "/" + file);
    if (!in) return {};
    // With exceptions off, malformed JSON comes back as a discarded value, which becomes null
    // here, just like a missing file.
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? nlohmann::json{} : j;
}

Vec2 vec(const nlohmann::json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}
} // namespace

FishArt fishArt(int number) {
    FishArt art;
    auto j = readLayout("Fish/layout.json");
    const std::string key = "fish" + std::to_string(number);
    if (!j.is_object() || !j.contains("fish") || !j["fish"].contains(key)) return art;
    const auto& f = j["fish"][key];
    if (f.contains("body")) art.bodySize = {f["body"].value("w", art.bodySize.x), f["body"].value("h", art.bodySize.y)};
    if (f.contains("tail")) {
        const auto& t = f["tail"];
        // An absent key yields null, which vec() rejects, so the default stays.
        art.tailCentre = vec(t.value("centre", nlohmann::json{}), art.tailCentre);
        art.tailJoint = vec(t.value("joint", nlohmann::json{}), art.tailJoint);
        art.tailSize = {t.value("w", art.tailSize.x), t.value("h", art.tailSize.y)};
    }
    return art;
}

DiverArt diverArt() {
    DiverArt art;
    auto j = readLayout("Diver/layout.json");
    if (j.is_object() && j.contains("parts") && j["parts"].is_array()) {
        art.size = vec(j.value("size", nlohmann::json{}), art.size);
        for (const auto& p : j["parts"]) {
            DiverPartArt part;
            part.part = p.value("part", "");
            part.child = p.value("child", 1);
            part.order = p.value("order", 0);
            part.centre = vec(p.value("centre", nlohmann::json{}), {});
            // A part without a joint gets its own centre as the joint.
            part.joint = vec(p.value("joint", nlohmann::json{}), part.centre);
            art.parts.push_back(part);
        }
        // Anything but exactly six parts, say five or seven, is dropped for the built-in table.
        if (art.parts.size() == 6) return art;
        art.parts.clear();
    }
    // Without the layout the parts still exist, roughly where they belong.
    const char* names[] = {"body", "head", "arm_r", "arm_l", "leg_r", "leg_l"};
    const Vec2 centres[] = {{0, 0}, {0.6f, 0.15f}, {0.5f, -0.2f}, {0.45f, -0.2f}, {-0.6f, -0.15f}, {-0.6f, 0.08f}};
    const int orders[] = {3, 4, 5, 1, 2, 0};
    // The three arrays run in parallel: i = 1 gives "head", child 2, order 4.
    for (int i = 0; i < 6; ++i) art.parts.push_back({names[i], i + 1, orders[i], centres[i], centres[i]});
    return art;
}

} // namespace ld
