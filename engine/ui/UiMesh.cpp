/*
 * Appends shapes and quads as vertices, indices and batches at the end of one OverlayDrawList. The
 * setters only note the wanted texture and clip; Reserve opens a batch once triangles arrive, so
 * state changes with nothing drawn between them add no batch. While a recording runs, Record and
 * Reserve also log texture changes and index counts as steps, and EndRecording copies the vertices
 * and indices. Replay sends those steps back through the same setters. The clip is not recorded,
 * so replayed triangles take whatever clip is set at that time.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace isles {
namespace {
// Clamps, then rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5,
// which is cut to 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }
}  // namespace

void UiMesh::SetTexture(const OverlayTexture* texture) {
    if (recording_) Record({UiGeometry::Setter::Texture, texture, 0, 0});
    uint32_t id = texture ? texture->id : 0;
    // Done even when the id is already current; the search keeps a texture from being listed
    // twice.
    if (texture && std::find(list_.textures.begin(), list_.textures.end(), texture) == list_.textures.end())
        list_.textures.push_back(texture);
    if (id != texture_) stateChanged_ = true;
    texture_ = id;
}

void UiMesh::SetTextureId(uint32_t id) {
    if (recording_) Record({UiGeometry::Setter::TextureId, nullptr, id, 0});
    if (id != texture_) stateChanged_ = true;
    texture_ = id;
}

void UiMesh::SetClip(const UiRect* clip) {
    bool on = clip != nullptr;
    if (on != clip_ || (on && !(*clip == clipRect_))) stateChanged_ = true;
    clip_ = on;
    if (clip) clipRect_ = *clip;
}

// Must run before the caller appends its indices, since a new batch takes firstIndex from the
// current index count. With 30 indices stored, a quad that opens a batch starts it at 30 with an
// indexCount of 6.
void UiMesh::Reserve(uint32_t indexCount) {
    if (recording_) {
        // Triangles added before any recorded setter go into a step without one, so on replay they
        // use the texture current then.
        if (recording_->steps.empty()) recording_->steps.push_back({});
        recording_->steps.back().indexCount += indexCount;
    }
    if (stateChanged_ || list_.batches.empty()) {
        OverlayBatch b;
        b.textureId = texture_;
        b.firstIndex = static_cast<uint32_t>(list_.indices.size());
        b.clip = clip_;
        b.clipX = clipRect_.x;
        b.clipY = clipRect_.y;
        b.clipW = clipRect_.w;
        b.clipH = clipRect_.h;
        list_.batches.push_back(b);
        stateChanged_ = false;
    }
    list_.batches.back().indexCount += indexCount;
}

void UiMesh::Add(const ShapeTriangles& shape, Color color) {
    if (shape.indices.empty() || color.a <= 0) return;
    auto base = static_cast<uint32_t>(list_.vertices.size());
    uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b);
    list_.vertices.resize(base + shape.vertices.size());
    OverlayVertex* out = list_.vertices.data() + base;
    for (const auto& v : shape.vertices) *out++ = {v.pos.x, v.pos.y, v.uv.x, v.uv.y, r, g, b, Byte(color.a * v.alpha)};
    Reserve(static_cast<uint32_t>(shape.indices.size()));
    size_t at = list_.indices.size();
    list_.indices.resize(at + shape.indices.size());
    uint32_t* idx = list_.indices.data() + at;
    // Shape indices count from 0, so they are shifted past the vertices already stored: with 8
    // stored, index 2 becomes 10.
    for (uint32_t i : shape.indices) *idx++ = base + i;
}

void UiMesh::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color) {
    if (color.a <= 0) return;
    auto base = static_cast<uint32_t>(list_.vertices.size());
    uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    list_.vertices.push_back({x0, y0, u0, v0, r, g, b, a});
    list_.vertices.push_back({x1, y0, u1, v0, r, g, b, a});
    list_.vertices.push_back({x1, y1, u1, v1, r, g, b, a});
    list_.vertices.push_back({x0, y1, u0, v1, r, g, b, a});
    Reserve(6);
    list_.indices.insert(list_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMesh::Record(const UiGeometry::Step& setter) {
    // Setting the texture already set changes nothing, so such runs (a label's glyphs) are one step.
    std::vector<UiGeometry::Step>& steps = recording_->steps;
    if (!steps.empty()) {
        const UiGeometry::Step& last = steps.back();
        if (last.setter == setter.setter && last.texture == setter.texture && last.textureId == setter.textureId) return;
    }
    steps.push_back(setter);
}

void UiMesh::BeginRecording(UiGeometry& into) {
    into.steps.clear();
    // Only the steps are emptied here; EndRecording replaces the vertices and indices, so `into`
    // has to stay alive until then.
    recording_ = &into;
    recordFirstVertex_ = list_.vertices.size();
    recordFirstIndex_ = list_.indices.size();
}

void UiMesh::EndRecording() {
    if (!recording_) return;
    UiGeometry& g = *recording_;
    recording_ = nullptr;
    // Copied at the end rather than as they are added, so a Rotate made during the recording is
    // kept.
    g.vertices.assign(list_.vertices.begin() + static_cast<std::ptrdiff_t>(recordFirstVertex_), list_.vertices.end());
    const auto base = static_cast<uint32_t>(recordFirstVertex_);
    g.indices.clear();
    // Stored relative to the first recorded vertex: in a recording that began at vertex 100, index
    // 102 is saved as 2.
    for (size_t i = recordFirstIndex_; i < list_.indices.size(); ++i) g.indices.push_back(list_.indices[i] - base);
}

void UiMesh::Replay(const UiGeometry& g) {
    const auto base = static_cast<uint32_t>(list_.vertices.size());
    list_.vertices.insert(list_.vertices.end(), g.vertices.begin(), g.vertices.end());
    const uint32_t* next = g.indices.data();
    for (const UiGeometry::Step& step : g.steps) {
        if (step.setter == UiGeometry::Setter::Texture) SetTexture(step.texture);
        if (step.setter == UiGeometry::Setter::TextureId) SetTextureId(step.textureId);
        if (step.indexCount == 0) continue;
        // Batches start at the index count when they open, so indices follow their own step.
        Reserve(step.indexCount);
        size_t at = list_.indices.size();
        list_.indices.resize(at + step.indexCount);
        uint32_t* out = list_.indices.data() + at;
        for (uint32_t i = 0; i < step.indexCount; ++i) *out++ = base + *next++;
    }
}

// Positive degrees turn counterclockwise with y up: 90 takes the offset (1, 0) to (0, 1). It runs
// to the end of the list, so call it before adding vertices that should stay unturned.
void UiMesh::Rotate(size_t firstVertex, Vector2 pivot, float degrees) {
    float c = std::cos(degrees * Deg2Rad), s = std::sin(degrees * Deg2Rad);
    for (size_t i = firstVertex; i < list_.vertices.size(); ++i) {
        OverlayVertex& v = list_.vertices[i];
        float x = v.x - pivot.x, y = v.y - pivot.y;
        v.x = pivot.x + x * c - y * s;
        v.y = pivot.y + x * s + y * c;
    }
}

}  // namespace isles
