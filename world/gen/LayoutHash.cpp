/*
 * Folds a world layout into one 64-bit number by feeding its fields, in a fixed order, through a
 * single running hash. Each value becomes a 64-bit integer first: floats are rounded to
 * thousandths and enums pass as their numeric value. Because each step depends on the state before
 * it, reordering the loops, the fields or the enumerators changes the hash of an unchanged world.
 * Names of loops and courses are not fed in.
 */
#include "world/gen/LayoutHash.h"

#include <cmath>

namespace isles {
namespace {

// FNV-1a over quantised values.
class Hasher {
public:
    void Int(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            // Shifting takes the lowest byte first whatever the machine's own byte order, so that
            // order does not affect the hash.
            h_ ^= static_cast<uint8_t>(v >> (8 * i));
            h_ *= 1099511628211ull;
        }
    }
    // 1.2341 and 1.2344 both become 1234, so differences lost in rounding do not show.
    void Float(float v) { Int(std::llround(static_cast<double>(v) * 1000.0)); }
    void Vec(Vector3 v) { Float(v.x), Float(v.y), Float(v.z); }
    void Vec(Vector2 v) { Float(v.x), Float(v.y); }
    void Pose(const isles::Pose& p) { Vec(p.position), Float(p.yaw); }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

uint64_t LayoutHash::Of(const WorldLayout& w) {
    Hasher h;
    // The comma operator evaluates left to right, which function arguments would not guarantee.
    h.Int(w.seed), h.Int(w.sizeFactor);
    for (float v : w.ground.heights()) h.Float(v);
    for (Surface s : w.ground.surfaces()) h.Int(static_cast<int>(s));
    for (const IslandSite& i : w.islands) {
        h.Vec(i.center), h.Float(i.radius);
        for (Vector3 p : i.spawnSpots) h.Vec(p);
    }
    for (Vector3 n : w.roads.nodes) h.Vec(n);
    // Direction counts: an edge (2, 5) is fed differently from (5, 2).
    for (auto [a, b] : w.roads.edges) h.Int(a), h.Int(b);
    for (const WaypointLoop& l : w.loops)
        for (Vector3 p : l.points) h.Vec(p);
    for (const SpawnArea& s : w.spawnAreas) h.Int(static_cast<int>(s.kind)), h.Int(s.loop), h.Int(s.startIndex);
    for (const Building& b : w.buildings) h.Int(static_cast<int>(b.style)), h.Vec(b.position), h.Vec(b.size), h.Float(b.yaw), h.Int(b.colorSeed);
    for (const auto& p : w.lamps) h.Pose(p);
    for (const Course& c : w.courses) {
        h.Int(c.number), h.Int(static_cast<int>(c.vehicleKind)), h.Pose(c.entry), h.Pose(c.start);
        for (const auto& p : c.checkpoints) h.Pose(p);
        // The three star tiers are interleaved, time then reward for each.
        for (int i = 0; i < 3; ++i) h.Float(c.times[i]), h.Float(c.rewards[i]);
    }
    for (const CoinGroup& g : w.coinGroups)
        for (Vector3 c : g.coins) h.Vec(c);
    for (Vector3 b : w.boosts) h.Vec(b);
    for (const CardSet& s : w.cardSets) {
        h.Int(static_cast<int>(s.vehicle));
        for (Vector3 c : s.cards) h.Vec(c);
    }
    for (const RepairShop& r : w.repairShops) h.Pose(r.building), h.Pose(r.pickUp);
    h.Pose(w.showroom.building), h.Pose(w.showroom.preview);
    for (const auto& p : w.safeSpots) h.Pose(p);
    h.Pose(w.lastCarStart), h.Pose(w.lastBoatStart), h.Pose(w.lastHelicopterStart), h.Pose(w.playerStart);
    for (const VehiclePlacement& v : w.vehicles) h.Int(static_cast<int>(v.model)), h.Pose(v.pose);
    for (const PropPlacement& p : w.props) h.Int(static_cast<int>(p.kind)), h.Pose(p.pose), h.Int(p.movable);
    for (const SceneryGroup& g : w.scenery)
        for (const SceneryItem& i : g.items) h.Int(static_cast<int>(i.kind)), h.Vec(i.position), h.Float(i.yaw), h.Float(i.scale);
    for (const Pier& p : w.piers) h.Vec(p.start), h.Float(p.yaw), h.Float(p.length);
    for (const auto& p : w.helipads) h.Pose(p);
    for (const Ramp& r : w.ramps) h.Pose(r.pose);
    for (const Fence& f : w.fences) h.Vec(f.from), h.Vec(f.to);
    for (const Bomb& b : w.bombs) h.Vec(b.position), h.Float(b.health);
    h.Vec(w.lava.center), h.Float(w.lava.radius);
    return h.value();
}

}  // namespace isles
