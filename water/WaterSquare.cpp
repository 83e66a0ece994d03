/*
 * Builds a square grid of sea vertices and chooses which mesh the tile's renderer draws. The
 * constructor centres the tile, generates the full grid and keeps an editable copy in vertices;
 * Upload writes that copy back into the mesh. For a flat sea Upload can draw a thinned mesh
 * instead, whose lines come from FlatLines and whose vertices are picked out of the full grid
 * through flatSource_. The thinned mesh is built on first use and discarded when the grid is
 * generated again.
 */
#include "water/WaterSquare.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"

namespace isles {

WaterSquare::WaterSquare(Transform& tile, float size_, float spacing_) : squareTransform(&tile), size(size_), spacing(spacing_) {
    const auto begin = std::chrono::steady_clock::now();
    // Part cells are dropped: size 105 with spacing 10 gives 10 cells, 11 vertices a side and an
    // offset of -50.
    const float cells = std::floor(Mathf::SafeDivide(size, spacing));
    width = static_cast<int>(cells) + 1;
    // The height term doubles the tile's height: a tile placed at -0.5 ends at -1.0.
    const float offset = -cells * spacing * 0.5f;
    const Vector3 local = tile.localPosition();
    tile.SetLocalPosition(local + Vector3{offset, local.y, offset});
    // After the shift this is the tile's local origin, where the grid has its first corner in x
    // and z, not its middle.
    centerPos = tile.localPosition();
    meshHolder = tile.gameObject().GetComponent<MeshRenderer>();
    if (!meshHolder) meshHolder = tile.gameObject().AddComponent<MeshRenderer>();
    GenerateMesh();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    Debug::Log("Sea was generated in " + Format::G7(seconds) + " seconds");
    // Must follow GenerateMesh, which creates mesh_. Changes to this copy reach the mesh only
    // through Upload.
    vertices = mesh_->vertices;
}

void WaterSquare::GenerateMesh() {
    Transform* tile = squareTransform.get();
    if (!tile) return;
    auto mesh = std::make_shared<Mesh>();
    const float height = tile->position().y;
    mesh->vertices.reserve(static_cast<size_t>(width) * width);
    // Row by row, so the vertex at row i and column j has index i * width + j; the triangles and
    // flatSource_ rely on this.
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < width; ++j) mesh->vertices.push_back({spacing * j, height, spacing * i});
    mesh->triangles.reserve(static_cast<size_t>(width - 1) * (width - 1) * 6);
    const auto w = static_cast<uint32_t>(width);
    for (uint32_t i = 1; i < w; ++i)
        for (uint32_t j = 1; j < w; ++j) {
            // Both triangles are wound to face up. With a width of 3 the first cell gives 4, 1, 0
            // and 4, 0, 3.
            mesh->triangles.insert(mesh->triangles.end(), {i * w + j, (i - 1) * w + j, (i - 1) * w + j - 1});
            mesh->triangles.insert(mesh->triangles.end(), {i * w + j, (i - 1) * w + j - 1, i * w + j - 1});
        }
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->name = "Water Mesh";
    if (MeshRenderer* holder = meshHolder.get()) holder->mesh = mesh;
    mesh_ = std::move(mesh);
    // The thinned mesh and its index map belong to the old grid, so the next flat Upload has to
    // rebuild them.
    flatMesh_.reset();
    flatSource_.clear();
    Debug::Logf("Water Mesh: {} vertices", mesh_->vertices.size());
}

// Picks the grid lines a flat sea keeps, walking from the middle to each edge with steps that
// widen with distance. The middle and both edge lines are kept, so the thinned sea covers the same
// area as the full one.
std::vector<int> WaterSquare::FlatLines(int width, float spacing) {
    if (width < 2) return width == 1 ? std::vector<int>{0} : std::vector<int>{};
    const int middle = (width - 1) / 2;
    const int widest = std::max(1, static_cast<int>(std::floor(kCoarsestCell / spacing)));
    std::vector<int> lines{middle};
    for (int side : {-1, 1}) {
        const int last = side < 0 ? 0 : width - 1;
        int at = middle;
        while (at != last) {
            const float metres = static_cast<float>(std::abs(at - middle)) * spacing;
            // At 3.5 times kFineReach from the middle the step is 3 lines, unless widest is
            // smaller. The lower bound of 1 keeps the walk moving near the middle, where the
            // quotient is 0.
            const int stride = std::clamp(static_cast<int>(std::floor(metres / kFineReach)), 1, widest);
            at = side < 0 ? std::max(last, at - stride) : std::min(last, at + stride);
            lines.push_back(at);
        }
    }
    // The walk to the lower edge adds lines in descending order; the winding in BuildFlatMesh
    // needs them ascending.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Builds only the triangles and the index map; Upload fills in the vertices. It needs a width of
// at least 2, which Upload checks, because n - 1 is unsigned and would wrap for an empty list.
void WaterSquare::BuildFlatMesh() {
    const std::vector<int> lines = FlatLines(width, spacing);
    const auto n = static_cast<uint32_t>(lines.size());
    flatSource_.clear();
    flatSource_.reserve(static_cast<size_t>(n) * n);
    for (int i : lines)
        for (int j : lines) flatSource_.push_back(static_cast<uint32_t>(i * width + j));
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Water Mesh";
    mesh->triangles.reserve(static_cast<size_t>(n - 1) * (n - 1) * 6);
    // The grid mesh's winding, on the kept lines.
    for (uint32_t i = 1; i < n; ++i)
        for (uint32_t j = 1; j < n; ++j) {
            mesh->triangles.insert(mesh->triangles.end(), {i * n + j, (i - 1) * n + j, (i - 1) * n + j - 1});
            mesh->triangles.insert(mesh->triangles.end(), {i * n + j, (i - 1) * n + j - 1, i * n + j - 1});
        }
    flatMesh_ = std::move(mesh);
}

void WaterSquare::Upload(bool flat) {
    if (!mesh_) return;
    mesh_->vertices = vertices;
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
    std::shared_ptr<Mesh> drawn = mesh_;
    if (flat && width > 1) {
        if (!flatMesh_) BuildFlatMesh();
        // On a small grid no line may be dropped; the full mesh is then drawn as it is.
        if (flatSource_.size() < mesh_->vertices.size()) {
            flatMesh_->vertices.clear();
            for (uint32_t source : flatSource_) flatMesh_->vertices.push_back(mesh_->vertices[source]);
            // Straight up without calculation, which holds only while the caller passes flat for a
            // level surface.
            flatMesh_->normals.assign(flatMesh_->vertices.size(), Vector3{0, 1, 0});
            flatMesh_->RecalculateBounds();
            flatMesh_->MarkChanged();
            drawn = flatMesh_;
        }
    }
    if (MeshRenderer* holder = meshHolder.get()) holder->mesh = std::move(drawn);
}

// The pointer is borrowed from the renderer, and a later Upload may make the renderer draw the
// other mesh.
const Mesh* WaterSquare::drawnMesh() const {
    const MeshRenderer* holder = meshHolder.get();
    return holder ? holder->mesh.get() : nullptr;
}

}  // namespace isles
