/*
 * Bakes renderers that look alike into one mesh per look. Merge sorts them into groups by layer,
 * shadow flags and SameLook, then Bake appends each member's mesh, in the parent's space, to a new
 * mesh drawn by a new child object. Members are switched off as they are baked, and groups of one
 * are left alone. Texture tiling moves into the texture coordinates only when the members use
 * different material objects.
 */
#include "engine/render/StaticMeshMerge.h"

#include <memory>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {
namespace {

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct Group {
    std::vector<MeshRenderer*> members;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

bool Mergeable(const Material& m) {
    return (m.shading == ShadingModel::Lit || m.shading == ShadingModel::Unlit) && !m.transparent && !m.image && !m.seaFloor;
}

// The three columns are where the axes end up, and their triple product is the determinant:
// negative when an odd number of axes is flipped. A scale of (-1, 1, 1) gives -1.
bool Mirrors(const Matrix4x4& m) {
    const Vector3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, y{m.at(0, 1), m.at(1, 1), m.at(2, 1)}, z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    return Vector3::Dot(Vector3::Cross(x, y), z) < 0;
}

// Appends `part` placed by `placement`, its texture coordinates tiled as `tiling` draws them.
void Bake(Mesh& into, const Mesh& part, const Matrix4x4& placement, const Material* tiling, bool withColors) {
    // Read before any vertex is added, since the part's indices count from its own first vertex:
    // with 24 vertices already present, its index 0 becomes 24.
    const auto base = static_cast<uint32_t>(into.vertices.size());
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        into.vertices.push_back(placement.MultiplyPoint3x4(part.vertices[i]));
        // Missing normals, coordinates and colours get defaults, so these arrays stay as long as
        // the vertex array and keep matching it by index.
        into.normals.push_back(i < part.normals.size() ? placement.MultiplyVector(part.normals[i]).normalized() : Vector3::up());
        Vector2 uv = i < part.uv.size() ? part.uv[i] : Vector2{};
        if (tiling)
            uv = {uv.x * tiling->mainTextureScale.x + tiling->mainTextureOffset.x, uv.y * tiling->mainTextureScale.y + tiling->mainTextureOffset.y};
        into.uv.push_back(uv);
        if (withColors) into.colors.push_back(i < part.colors.size() ? part.colors[i] : Color::white());
    }
    // A mirroring placement turns the faces inside out unless their winding turns with it.
    const bool flip = Mirrors(placement);
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        const uint32_t a = base + part.triangles[t], b = base + part.triangles[t + 1], c = base + part.triangles[t + 2];
        into.triangles.insert(into.triangles.end(), {a, flip ? c : b, flip ? b : c});
    }
}

}  // namespace

bool StaticMeshMerge::SameLook(const Material& a, const Material& b) {
    if (!Mergeable(a) || !Mergeable(b) || a.shading != b.shading || !SameColor(a.color, b.color) || !SameColor(a.emission, b.emission) ||
        a.pattern != b.pattern)
        return false;
    // Pattern settings count only when a pattern is drawn: two plain materials with different
    // seeds still match.
    return a.pattern == TexturePattern::None ||
           (SameColor(a.patternColor, b.patternColor) && a.textureSize == b.textureSize && a.textureSeed == b.textureSeed);
}

std::vector<MeshRenderer*> StaticMeshMerge::Merge(const std::vector<MeshRenderer*>& renderers, Transform& parent, const std::string& name) {
    std::vector<Group> groups;
    for (MeshRenderer* r : renderers) {
        // Bake copies no levels of detail, so meshes that have them stay out.
        if (!r || !r->isActiveAndEnabled() || !r->mesh || !r->mesh->lods.empty() || !r->sharedMaterial) continue;
        if (!Mergeable(*r->sharedMaterial)) continue;
        const int layer = r->gameObject().layer;
        Group* home = nullptr;
        // Comparing with the first member is enough: SameLook tests equality, so what matches one
        // member matches them all.
        for (Group& g : groups)
            if (g.layer == layer && g.castShadows == r->castShadows && g.receiveShadows == r->receiveShadows &&
                SameLook(*g.members.front()->sharedMaterial, *r->sharedMaterial)) {
                home = &g;
                break;
            }
        // The pointer is used at once, because a later emplace_back may move the groups in memory.
        if (!home) home = &groups.emplace_back(Group{{}, layer, r->castShadows, r->receiveShadows});
        home->members.push_back(r);
    }

    std::vector<MeshRenderer*> merged;
    // Cancels the parent's own placement, which the new child object inherits.
    const Matrix4x4 toParent = parent.localToWorldMatrix().inverse();
    for (const Group& g : groups) {
        if (g.members.size() < 2) continue;
        const std::shared_ptr<Material>& first = g.members.front()->sharedMaterial;
        bool oneMaterial = true, withColors = false;
        for (const MeshRenderer* r : g.members) {
            oneMaterial = oneMaterial && r->sharedMaterial == first;
            withColors = withColors || !r->mesh->colors.empty();
        }
        // One shared material keeps drawing through itself; looks that differ only in tiling
        // get a copy that tiles once, the tiling being in the texture coordinates.
        std::shared_ptr<Material> material = first;
        if (!oneMaterial) {
            // A copy, because resetting the tiling on the original would change every other
            // renderer that uses it.
            material = std::make_shared<Material>(*first);
            material->mainTextureScale = {1, 1};
            material->mainTextureOffset = {0, 0};
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        for (MeshRenderer* r : g.members) {
            // No tiling is baked for a single shared material: it still applies its own when
            // drawn, and a scale of 2 would become 4.
            Bake(*mesh, *r->mesh, toParent * r->transform().localToWorldMatrix(), oneMaterial ? nullptr : r->sharedMaterial.get(), withColors);
            r->SetEnabled(false);
        }
        mesh->RecalculateBounds();
        mesh->MarkChanged();
        GameObject* holder = parent.gameObject().scene().Create(name, &parent);
        holder->layer = g.layer;
        auto* renderer = holder->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
        renderer->castShadows = g.castShadows;
        renderer->receiveShadows = g.receiveShadows;
        merged.push_back(renderer);
    }
    return merged;
}

}  // namespace isles
