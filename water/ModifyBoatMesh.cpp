/*
 * Turns a hull mesh into the world-space triangles that lie below the waves. Load copies the hull
 * once, at construction; each GenerateUnderwaterMesh then takes one snapshot of the waves,
 * measures the hull's vertices against it and sorts its triangles into dry, submerged and
 * crossing. Crossing triangles go to one of two cutters, which interpolate along the edges to the
 * surface and hand the wet pieces to AddTriangle. DisplayMesh turns a list of such triangles back
 * into a mesh in the boat's space.
 */
#include "water/ModifyBoatMesh.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "water/WaterController.h"

namespace isles::Hullsim {

ModifyBoatMesh::ModifyBoatMesh(GameObject& boatObj) : boatTrans(&boatObj.transform()) {
    const MeshRenderer* renderer = boatObj.GetComponent<MeshRenderer>();
    if (renderer && renderer->mesh)
        Load(*renderer->mesh);
    else
        Debug::LogWarningf("Hull of {} has no mesh to float on", boatObj.name);
}

ModifyBoatMesh::ModifyBoatMesh(Transform& trans, const Mesh& hull) : boatTrans(&trans) { Load(hull); }

// Bad indices are filtered out here because the cut indexes its per-vertex arrays without
// checking.
void ModifyBoatMesh::Load(const Mesh& hull) {
    boatVertices = hull.vertices;
    const size_t count = boatVertices.size();
    boatTriangles.reserve(hull.triangles.size());
    size_t dropped = 0;
    // Written as i + 2 < size because size - 2 would wrap round for an empty list. One or two
    // left-over indices at the end are ignored.
    for (size_t i = 0; i + 2 < hull.triangles.size(); i += 3) {
        const uint32_t a = hull.triangles[i], b = hull.triangles[i + 1], c = hull.triangles[i + 2];
        if (a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        boatTriangles.insert(boatTriangles.end(), {a, b, c});
    }
    if (dropped) Debug::LogWarningf("Hull mesh: {} triangles name missing vertices and are ignored", dropped);
    boatVerticesGlobal.resize(count);
    allDistancesToWater.resize(count);
    // A hull rarely has more than half its faces under water; the cut splits some in two.
    underWaterTriangleData.reserve(boatTriangles.size() / 3 + 16);
}

void ModifyBoatMesh::GenerateUnderwaterMesh() { GenerateUnderwaterMesh(Time::time()); }

void ModifyBoatMesh::GenerateUnderwaterMesh(float time) {
    // Cleared before the transform test, so a boat whose transform is gone reports nothing
    // submerged rather than its last cut.
    underWaterTriangleData.clear();
    const Transform* trans = boatTrans.get();
    if (!trans) return;
    // Copied once and before any AddTriangle, so vertex heights and triangle depths are measured
    // against the same surface.
    waves_ = WaterController::CurrentWaves();
    time_ = time;
    const Matrix4x4& toWorld = trans->localToWorldMatrix();
    for (size_t i = 0; i < boatVertices.size(); ++i) {
        const Vector3 world = toWorld.MultiplyPoint3x4(boatVertices[i]);
        boatVerticesGlobal[i] = world;
        // The vertical difference at the vertex's own x and z, not the shortest distance to a
        // sloping wave.
        allDistancesToWater[i] = world.y - waves_.HeightAt(world.x, world.z, time);
    }
    for (size_t t = 0; t + 2 < boatTriangles.size(); t += 3) {
        VertexData v[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t vi = boatTriangles[t + k];
            // The index k travels with the vertex through the sort below, so the cutters can still
            // find its neighbours in winding order.
            v[k] = {allDistancesToWater[vi], k, boatVerticesGlobal[vi]};
        }
        if (v[0].distance > 0 && v[1].distance > 0 && v[2].distance > 0) continue;
        if (v[0].distance < 0 && v[1].distance < 0 && v[2].distance < 0) {
            AddTriangle(v[0], v[1], v[2]);
            continue;
        }
        // Highest first.
        VertexData sorted[3] = {v[0], v[1], v[2]};
        std::sort(std::begin(sorted), std::end(sorted), [](const VertexData& a, const VertexData& b) { return a.distance > b.distance; });
        if (sorted[0].distance > 0 && sorted[1].distance < 0 && sorted[2].distance < 0)
            CutOneAbove(v, sorted);
        else if (sorted[0].distance > 0 && sorted[1].distance > 0 && sorted[2].distance < 0)
            CutTwoAbove(v, sorted);
        // A corner exactly on the surface: nothing is added.
    }
}

void ModifyBoatMesh::AddTriangle(const VertexData& a, const VertexData& b, const VertexData& c) {
    underWaterTriangleData.emplace_back(a.globalVertexPos, b.globalVertexPos, c.globalVertexPos, waves_, time_);
}

// Removes the dry tip of a triangle and splits the remaining quad in two. Here mid is the corner
// before high in the winding and low the one after it; the names do not rank their depths. Going
// round as mid, cutMid, cutLow, low keeps the hull's facing.
void ModifyBoatMesh::CutOneAbove(const VertexData (&v)[3], const VertexData (&sorted)[3]) {
    const VertexData& high = sorted[0];
    const VertexData& mid = v[high.index == 0 ? 2 : high.index - 1];
    // The three indices sum to 3: with high at 0, mid is 2 and low is 1.
    const VertexData& low = v[3 - high.index - mid.index];
    // The upper vertex is above and the other two below, so both denominators are positive.
    VertexData cutMid = mid, cutLow = low;
    // The factor is the share of the edge, from mid, at which the distance reaches 0: mid at -1
    // and high at 3 give 0.25.
    cutMid.globalVertexPos = mid.globalVertexPos + (high.globalVertexPos - mid.globalVertexPos) * (-mid.distance / (high.distance - mid.distance));
    cutLow.globalVertexPos = low.globalVertexPos + (high.globalVertexPos - low.globalVertexPos) * (-low.distance / (high.distance - low.distance));
    AddTriangle(mid, cutMid, cutLow);
    AddTriangle(mid, cutLow, low);
}

// Keeps only the wet tip below two dry corners. Here high is the corner after low in the winding
// and mid the one before it, so low, cutHigh, cutMid faces the same way as the hull.
void ModifyBoatMesh::CutTwoAbove(const VertexData (&v)[3], const VertexData (&sorted)[3]) {
    const VertexData& low = sorted[2];
    const VertexData& high = v[low.index == 2 ? 0 : low.index + 1];
    const VertexData& mid = v[3 - low.index - high.index];
    VertexData cutMid = mid, cutHigh = high;
    // With low at -3 and mid at 1, the cut lies 0.75 of the way from low to mid.
    cutMid.globalVertexPos = low.globalVertexPos + (mid.globalVertexPos - low.globalVertexPos) * (-low.distance / (mid.distance - low.distance));
    cutHigh.globalVertexPos = low.globalVertexPos + (high.globalVertexPos - low.globalVertexPos) * (-low.distance / (high.distance - low.distance));
    AddTriangle(low, cutHigh, cutMid);
}

void ModifyBoatMesh::DisplayMesh(Mesh& mesh, const std::string& name, const std::vector<TriangleData>& triangesData) const {
    mesh.vertices.clear();
    mesh.triangles.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.uv.clear();
    mesh.name = name;
    if (const Transform* trans = boatTrans.get()) {
        const Matrix4x4 toLocal = trans->worldToLocalMatrix();
        for (const TriangleData& t : triangesData)
            for (Vector3 p : {t.p1, t.p2, t.p3}) {
                // Taken before the push, so it is the index of the vertex added next.
                mesh.triangles.push_back(static_cast<uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(toLocal.MultiplyPoint3x4(p));
            }
    }
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace isles::Hullsim
