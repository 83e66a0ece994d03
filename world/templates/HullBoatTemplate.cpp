#include "world/templates/HullBoatTemplate.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "water/BoatPhysics.h"
#include "water/BoatSimulator.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"
#include "world/templates/VehicleBuilder.h"

namespace isles {
namespace {

const Color kPaint = Color::FromBytes(200, 60, 40);
const Color kTopside = Color::FromBytes(235, 235, 228);
const Color kDeck = Color::FromBytes(170, 130, 90);

struct Section {
    float x, halfBeam, keel, sheer;
};

// The hull narrows and its keel lifts toward the bow, where the deck edge rises.
Section SectionAt(const HullShape& h, float s) {
    const float bowward = std::max(0.f, (s - 0.35f) / 0.65f);
    return {h.length * (s - 0.5f), h.beam * 0.5f * (1 - 0.92f * std::pow(bowward, 1.8f)),
            -h.draft * (1 - 0.55f * bowward * bowward * bowward), h.freeboard + 0.3f * h.freeboard * s * s};
}

// Port deck edge, down the side, across the bottom, up to the starboard deck edge.
std::vector<Vector3> SectionPoints(const HullShape& h, const Section& sec) {
    std::vector<Vector3> out;
    out.push_back({sec.x, sec.sheer, -sec.halfBeam});
    for (int k = 0; k < h.sectionPoints; ++k) {
        const float t = -1 + 2.f * k / (h.sectionPoints - 1);
        out.push_back({sec.x, sec.keel * (1 - std::pow(std::fabs(t), 2.5f)), sec.halfBeam * t});
    }
    out.push_back({sec.x, sec.sheer, sec.halfBeam});
    return out;
}

// Adds a triangle facing away from `inside`. Corners of the same colour are shared, so the
// cut transforms each hull point once.
void Face(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 inside, Color colour) {
    const Vector3 n = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(n, (a + b + c) / 3.f - inside) < 0) std::swap(b, c);
    for (Vector3 p : {a, b, c}) {
        uint32_t index = 0;
        while (index < m.vertices.size() && !(m.vertices[index] == p && m.colors[index] == colour)) ++index;
        if (index == m.vertices.size()) {
            m.vertices.push_back(p);
            m.colors.push_back(colour);
        }
        m.triangles.push_back(index);
    }
}

}  // namespace

std::shared_ptr<Mesh> HullBoatTemplate::HullMesh(const HullShape& h) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Hull";
    std::vector<std::vector<Vector3>> rings;
    std::vector<Section> sections;
    for (int i = 0; i < h.stations; ++i) {
        sections.push_back(SectionAt(h, static_cast<float>(i) / (h.stations - 1)));
        rings.push_back(SectionPoints(h, sections.back()));
    }
    auto inside = [&](int i) { return Vector3{sections[i].x, (sections[i].keel + sections[i].sheer) * 0.5f, 0}; };
    const int n = static_cast<int>(rings[0].size());
    for (int i = 0; i + 1 < h.stations; ++i) {
        const Vector3 mid = (inside(i) + inside(i + 1)) * 0.5f;
        for (int k = 0; k + 1 < n; ++k) {
            const Vector3 a = rings[i][k], b = rings[i + 1][k], c = rings[i + 1][k + 1], d = rings[i][k + 1];
            const Color colour = (a.y + c.y) * 0.5f > 0.05f ? kTopside : kPaint;
            Face(*mesh, a, b, c, mid, colour);
            Face(*mesh, a, c, d, mid, colour);
        }
        // The deck between the two deck edges.
        const Vector3 below = mid - Vector3{0, 1, 0};
        Face(*mesh, rings[i][0], rings[i + 1][0], rings[i + 1][n - 1], below, kDeck);
        Face(*mesh, rings[i][0], rings[i + 1][n - 1], rings[i][n - 1], below, kDeck);
    }
    // Transom and bow: fans across the end sections.
    for (int end : {0, h.stations - 1}) {
        const Vector3 centre = inside(end);
        const Vector3 in = centre + Vector3{end == 0 ? 1.f : -1.f, 0, 0};
        for (int k = 0; k + 1 < n; ++k) Face(*mesh, centre, rings[end][k], rings[end][k + 1], in, end == 0 ? kTopside : kPaint);
        Face(*mesh, centre, rings[end][n - 1], rings[end][0], in, end == 0 ? kTopside : kPaint);
    }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* HullBoatTemplate::Build(Scene& scene) {
    const HullShape shape;
    // The common vehicle furniture (box, entry trigger, seats, spots), laid out along x.
    VehicleBuilder b(scene, VehicleModel::HullBoat, {shape.length * 0.95f, shape.draft + shape.freeboard, shape.beam * 0.9f}, -shape.draft);
    b.Seat("Driver", {-0.6f, shape.freeboard + 0.1f, 0}, -1, false, {0.2f, 0.3f, 0.4f}, 0.3f);
    b.Seat("Passenger", {0.6f, shape.freeboard + 0.1f, 0}, 1, false, {0.2f, 0.3f, 0.3f}, 0.3f);
    b.Spots(8, 3);
    GameObject* root = b.root();
    root->AddComponent<MeshRenderer>(HullMesh(shape), LowPoly::Paint(Color::white()));
    auto* body = root->GetComponent<Rigidbody>();
    body->isKinematic = false;
    body->drag = 0.02f;
    body->angularDrag = 0.2f;
    LowPoly::Part(*root, "Console", Shape::Box, {-0.2f, shape.freeboard + 0.35f, 0}, {0.5f, 0.7f, 0.8f}, Color::white());
    LowPoly::Part(*root, "Screen", Shape::Box, {0.08f, shape.freeboard + 0.75f, 0}, {0.05f, 0.3f, 0.75f}, LowPoly::Ghost(Color::FromBytes(150, 200, 230, 120)));
    // Slightly larger than the hull, so the submerged part shows on top of it.
    GameObject* underWater = LowPoly::Marker(*root, "UnderWaterObject", {});
    underWater->transform().SetLocalScale(Vector3::one() * 1.01f);
    auto shown = LowPoly::Ghost(Color::FromBytes(255, 210, 40, 150));
    underWater->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), shown)->castShadows = false;
    LowPoly::Marker(*root, "ChaseCameraSpot", {-9, 3.2f, 0}, {0, 90, 0});

    auto* physics = root->AddComponent<Hullsim::BoatPhysics>();
    physics->rhoWater = 1027;
    physics->COG = {0, -0.1f, 0};
    physics->UnderwaterForceMultiplier = 1;
    physics->underWaterObj = underWater;
    physics->boatRB = body;
    // A light boat the test drive's small push can move: softer drag than the defaults.
    physics->resistance.pressureLinear = physics->resistance.suctionLinear = 20;
    physics->resistance.pressureQuadratic = physics->resistance.suctionQuadratic = 200;
    root->AddComponent<BoatSimulator>()->rigid = body;
    return root;
}

}  // namespace isles
