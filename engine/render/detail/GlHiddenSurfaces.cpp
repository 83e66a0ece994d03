#include "engine/render/detail/GlHiddenSurfaces.h"

#include <epoxy/gl.h>

#include "engine/render/MeshFactory.h"

namespace isles::detail {

void GlHiddenSurfaces::Clear() {
    for (auto& [id, e] : entries_)
        if (e.query) glDeleteQueries(1, &e.query);
    entries_.clear();
}

GlHiddenSurfaces::Entry& GlHiddenSurfaces::EntryFor(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = entries_[mesh->id()];
    if (e.mesh.lock() != mesh) {
        // First sight of this mesh: nothing known about it yet.
        e.mesh = mesh;
        e.box.reset();
        e.hidden = false;
    }
    return e;
}

bool GlHiddenSurfaces::Hidden(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = EntryFor(mesh);
    if (e.pending) {
        GLuint available = 0;
        glGetQueryObjectuiv(e.query, GL_QUERY_RESULT_AVAILABLE, &available);
        // Reading the result before it is available would stall until the GPU catches up, so an
        // unfinished query leaves the old answer in force.
        if (available) {
            GLuint any = 1;
            glGetQueryObjectuiv(e.query, GL_QUERY_RESULT, &any);
            e.hidden = any == 0;
            e.pending = false;
        }
    }
    return e.hidden;
}

const std::shared_ptr<const Mesh>& GlHiddenSurfaces::Box(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = EntryFor(mesh);
    if (!e.box || e.boxVersion != mesh->version()) {
        const Bounds& b = mesh->bounds();
        auto box = std::make_shared<Mesh>();
        // Extents are half sizes, hence both factors of two: extents of 50, 0, 50 give a box of
        // 102 by 2 by 102.
        box->Append(*MeshFactory::Box(b.extents * 2.f + Vector3::one() * (2 * kBoxMargin)),
                    Matrix4x4::TRS(b.center, Quaternion::identity(), Vector3::one()));
        box->RecalculateBounds();
        e.box = std::move(box);
        e.boxVersion = mesh->version();
    }
    return e.box;
}

bool GlHiddenSurfaces::Begin(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = EntryFor(mesh);
    // Beginning the same query again would throw away the count still on its way.
    if (e.pending) return false;
    if (!e.query) glGenQueries(1, &e.query);
    glBeginQuery(GL_ANY_SAMPLES_PASSED, e.query);
    e.pending = true;
    return true;
}

void GlHiddenSurfaces::End() { glEndQuery(GL_ANY_SAMPLES_PASSED); }

void GlHiddenSurfaces::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            if (it->second.query) glDeleteQueries(1, &it->second.query);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace isles::detail
