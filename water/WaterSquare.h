#pragma once
/// One square tile of the endless sea: a grid mesh whose vertex heights a worker thread
/// computes into `vertices` and the main thread uploads.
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
    /// Builds the grid mesh at the tile's height and gives it to the renderer.
    void GenerateMesh();

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace isles
