#pragma once
/// One square tile of the endless sea: a grid mesh whose vertex heights a worker thread
/// computes into `vertices` and the main thread uploads. A flat sea is drawn with a lighter
/// mesh: the grid's own lines near the tile's middle, fewer towards its edges.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles {

class WaterSquare {
public:
    /// Centres the tile object in its parent, builds its grid mesh into the tile's renderer and
    /// keeps a working copy of the vertices. `spacing` must be above 0.
    WaterSquare(Transform& squareTransform, float size, float spacing);

    /// The tile object.
    Ref<Transform> squareTransform;
    /// The renderer that holds the tile's mesh.
    Ref<MeshRenderer> meshHolder;
    /// Side length (m).
    float size = 0;
    /// Distance between grid lines (m).
    float spacing = 0;
    /// Vertices per row.
    int width = 0;
    /// The tile's local position inside the sea object after centring.
    Vector3 centerPos;
    /// Working copy of the vertices (local space) that the worker writes.
    std::vector<Vector3> vertices;

    /// The tile's mesh (the main thread's copy).
    Mesh* mesh() const { return mesh_.get(); }
    /// The mesh the renderer draws: the grid mesh, or the lighter one while the sea is flat.
    const Mesh* drawnMesh() const;
    /// Builds the grid mesh at the tile's height and gives it to the renderer.
    void GenerateMesh();
    /// Copies `vertices` into the grid mesh; a flat sea hands the renderer the lighter mesh
    /// taken from it, waves hand it the grid mesh.
    void Upload(bool flat);

    /// Indices of the grid lines a flat tile keeps along one axis of `width` lines `spacing`
    /// apart: every line out to twice `kFineReach` from the middle one, then every n-th with n
    /// the distance ÷ `kFineReach` (cells about as wide on screen), at most `kCoarsestCell`
    /// apart, and always the first and the last.
    static std::vector<int> FlatLines(int width, float spacing);
    /// Distance from the tile's middle, where the followed object is, over which a flat tile's
    /// cells grow by one grid spacing: near the middle the shader's swell shows as facets (m).
    static constexpr float kFineReach = 50;
    /// Widest cell of a flat tile (m): the outer tiles' grid spacing.
    static constexpr float kCoarsestCell = 25;

private:
    void BuildFlatMesh();

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> flatMesh_;
    /// Grid vertex index of each of the flat mesh's vertices.
    std::vector<uint32_t> flatSource_;
};

}  // namespace isles
