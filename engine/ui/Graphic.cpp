/*
 * Replays a graphic's recorded triangles while a byte-for-byte key of their inputs is unchanged,
 * and otherwise populates and records them again; a graphic that gives no key is populated on
 * every draw.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Fields.h"

namespace isles {

void Graphic::Draw(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) {
    static thread_local std::string key;
    key.clear();
    AppendBytes(key, rect);
    AppendBytes(key, alpha);
    AppendBytes(key, scale);
    AppendBytes(key, color);
    AppendBytes(key, tint);
    if (!AppendGeometryKey(key)) {
        geometryKept_ = false;
        Populate(mesh, rect, alpha, scale);
        return;
    }
    if (geometryKept_ && key == geometryKey_) {
        mesh.Replay(geometry_);
        return;
    }
    mesh.BeginRecording(geometry_);
    Populate(mesh, rect, alpha, scale);
    mesh.EndRecording();
    // The swap leaves the old key's buffer in the thread-local string for reuse.
    geometryKey_.swap(key);
    geometryKept_ = true;
}

void Graphic::DeclareFields(FieldRegistry& f) {
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
}

}  // namespace isles
