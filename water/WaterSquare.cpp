#include "water/WaterSquare.h"

#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"

namespace isles {

WaterSquare::WaterSquare(Transform& tile, float size_, float spacing_) : squareTransform(&tile), size(size_), spacing(spacing_) {
    const auto begin = std::chrono::steady_clock::now();
    const float cells = std::floor(Mathf::SafeDivide(size, spacing));
    width = static_cast<int>(cells) + 1;
    // The height term doubles the tile's height: a tile placed at -0.5 ends at -1.0.
    const float offset = -cells * spacing * 0.5f;
    const Vector3 local = tile.localPosition();
    tile.SetLocalPosition(local + Vector3{offset, local.y, offset});
    centerPos = tile.localPosition();
    meshHolder = tile.gameObject().GetComponent<MeshRenderer>();
    if (!meshHolder) meshHolder = tile.gameObject().AddComponent<MeshRenderer>();
    GenerateMesh();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    Debug::Log("Sea was generated in " + Format::G7(seconds) + " seconds");
    vertices = mesh_->vertices;
}

void WaterSquare::GenerateMesh() {
    Transform* tile = squareTransform.get();
    if (!tile) return;
    auto mesh = std::make_shared<Mesh>();
    const float height = tile->position().y;
    mesh->vertices.reserve(static_cast<size_t>(width) * width);
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < width; ++j) mesh->vertices.push_back({spacing * j, height, spacing * i});
    mesh->triangles.reserve(static_cast<size_t>(width - 1) * (width - 1) * 6);
    const auto w = static_cast<uint32_t>(width);
    for (uint32_t i = 1; i < w; ++i)
        for (uint32_t j = 1; j < w; ++j) {
            mesh->triangles.insert(mesh->triangles.end(), {i * w + j, (i - 1) * w + j, (i - 1) * w + j - 1});
            mesh->triangles.insert(mesh->triangles.end(), {i * w + j, (i - 1) * w + j - 1, i * w + j - 1});
        }
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->name = "Water Mesh";
    if (MeshRenderer* holder = meshHolder.get()) holder->mesh = mesh;
    mesh_ = std::move(mesh);
    Debug::Logf("Water Mesh: {} vertices", mesh_->vertices.size());
}

}  // namespace isles
