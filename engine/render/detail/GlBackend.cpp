/*
 * Draws scene views, shadows, sky, effects and the 2D overlay through OpenGL, keeping GPU copies
 * of meshes and textures in maps filled on first use. BeginFrame comes first, because it picks the
 * screen or capture targets that later steps reach through current_. DrawView then renders into
 * the scene target or a render texture, Composite turns the scene into the frame target, and
 * DrawOverlay paints on top of that. Present shows the screen frame, while ReadFrame copies a
 * frame back to memory. Code that binds another program must reset boundSurface_ before UseSurface
 * runs again.
 */
#include "engine/render/detail/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Window.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/render/detail/LodChoice.h"

namespace isles::detail {
namespace {

// First of four consecutive attribute slots, 3 to 6, which carry the four columns of an instance
// matrix. Slots 0 to 2 hold the position, colour and uv of the mesh vertex.
constexpr GLuint kInstanceAttrib = 3;

// Sent without transposing, so m.m must hold the matrix column by column, the layout the instance
// attributes rely on too.
void SetMat(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
void SetVec3(GLint loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void SetRgb(GLint loc, Color c, float k = 1) { glUniform3f(loc, c.r * k, c.g * k, c.b * k); }
void SetRgba(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// True when the eye is clear of every instance's grown box, so the near plane cannot cut into
// the box while the surface inside it shows.
bool OutsideBoxes(const DrawBatch& b, const ViewDesc& eye) {
    // An orthographic eye is reported as not clear, which keeps its batches out of the hidden-box
    // test.
    if (eye.orthographic) return false;
    // The margin is added to the mesh's local bounds, ahead of the instance matrices. With a near
    // clip of 0.3 the eye must be more than 2 * 0.3 + 0.1 = 0.7 away from the box of each
    // instance; a single closer one rejects the whole batch.
    Bounds grown{b.mesh->bounds().center, b.mesh->bounds().extents + Vector3::one() * GlHiddenSurfaces::kBoxMargin};
    for (const Matrix4x4& m : b.matrices)
        if (DistanceToBox(grown, m, eye.position) <= 2 * eye.nearClip + 0.1f) return false;
    return true;
}

// Turns the raw pointer chosen by ChooseLod back into the shared pointer kept in mesh.lods, which
// MeshFor needs for its weak reference. DrawBatches handles the case where the mesh itself was
// chosen, so lods must not be empty here. A pointer that matches no level gives the first one.
const std::shared_ptr<const Mesh>& LodOf(const Mesh& mesh, const Mesh* chosen) {
    for (const MeshLod& lod : mesh.lods)
        if (lod.mesh.get() == chosen) return lod.mesh;
    return mesh.lods.front().mesh;
}

// glReadPixels delivers the bottom row first, so rows are swapped in pairs around the middle. With
// a height of 5, rows 0 and 4 change places, then 1 and 3, and row 2 stays. It reads whichever
// framebuffer is bound for reading, so callers bind theirs beforehand.
void ReadPixelsTopFirst(int width, int height, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // Alignment 1 packs the rows tightly, which matches the stride of width * 4 used for the swap.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[y * row];
        uint8_t* b = &rgba[(height - 1 - y) * row];
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
}

}  // namespace

// Asks GL for a uniform once per program and remembers the answer, including -1 for a name the
// linked program does not use. GL ignores uniform calls at location -1, so callers may set values
// that a given shader variant lacks.
int GlBackend::Program::Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    int loc = glGetUniformLocation(id, name);
    locations.emplace(name, loc);
    return loc;
}

std::unique_ptr<GlBackend> GlBackend::Create(Window& window) {
    // The context has to be current before its version can be read. epoxy_gl_version gives major *
    // 10 + minor, so 3.3 is 33, and a driver offering 3.1 yields 31 and is refused.
    window.MakeCurrent();
    int version = epoxy_gl_version();
    if (version < 33) {
        Debug::LogErrorf("OpenGL 3.3 core needed, the driver offers {}.{}", version / 10, version % 10);
        return nullptr;
    }
    std::unique_ptr<GlBackend> b(new GlBackend(window));
    // When Init fails, the destructor of b releases what had been made up to then; GL delete calls
    // ignore names that are still 0.
    if (!b->Init()) return nullptr;
    return b;
}

bool GlBackend::Init() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    version_ = fmt::format("OpenGL {}", v ? v : "?");
    Debug::Logf("Renderer: {} on {}", version_, r ? r : "?");
    std::string renderer = r ? r : "";
    // Software rasterisers are recognised by their name in the renderer string. The flag must be
    // known before the shadow cache below is set up, and DrawView reads it later to decide whether
    // hidden-surface tests are used.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (renderer.find(name) != std::string::npos) shadesOnCpu_ = true;
    shadowCache_ = ShadowMapCache(ShadowMapSettings::ForDevice(shadesOnCpu_));
    shadow_.id = GlShaders::Build(GlShaders::ShadowDepth(), "shadow");
    sky_.id = GlShaders::Build(GlShaders::Sky(), "sky");
    effects_.id = GlShaders::Build(GlShaders::Effects(), "effects");
    overlay_.id = GlShaders::Build(GlShaders::Overlay(), "overlay");
    // The plain composite variant is required from the start, because Composite falls back to it
    // without a further null check.
    if (!shadow_.id || !sky_.id || !effects_.id || !overlay_.id || !CompositeProgram(false, false)) return false;
    Material plain;
    // Building one surface variant now makes a shader failure stop the start-up instead of showing
    // at the first draw.
    if (!UseSurface(plain)) return false;

    // This vertex array has no attributes. The core profile still wants one bound for the
    // full-screen triangles of DrawSky and Composite, which read no buffers.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(effectVao_);
    // Each attribute pointer remembers the array buffer bound at the time of the call, so the
    // buffer has to be bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, r)));
    // The index buffer binding is stored in the vertex array. Binding effectVao_ later is
    // therefore enough for DrawEffects to refill and use this buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glBindVertexArray(0);

    // One white pixel stands in where a material has neither pattern nor image, and where an
    // overlay batch has no usable texture. The filters are set because GL's default minifying
    // filter expects mipmaps, and without them the texture would be incomplete.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenFramebuffers(1, &shadowFbo_);
    // GL keeps an error flag until it is read, so this one check covers all the calls since the
    // last read.
    return glGetError() == GL_NO_ERROR;
}

// The window must outlive the backend, since its context has to be current for the delete calls to
// reach these objects.
GlBackend::~GlBackend() {
    window_.MakeCurrent();
    hidden_.Clear();
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : patterns_) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : heights_) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : images_) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : overlayTextures_) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : renderTextures_) FreeTarget(t.target);
    for (TargetSet* s : {&screen_, &capture_}) {
        FreeTarget(s->scene);
        FreeTarget(s->frame);
    }
    for (Program* p : {&shadow_, &sky_, &effects_, &overlay_})
        if (p->id) glDeleteProgram(p->id);
    for (auto* programs : {&surfaces_, &composites_})
        for (auto& [key, p] : *programs)
            if (p.id) glDeleteProgram(p.id);
    GLuint vaos[] = {emptyVao_, effectVao_, overlayVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {instanceVbo_, effectVbo_, quadIbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(5, buffers);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowFbo_);
}

// Gives t a framebuffer with a colour and a depth texture, or returns at once if it already has
// that size. Otherwise the old objects are freed, so texture names taken from t earlier become
// invalid. A rebuild leaves the new framebuffer bound, so callers bind what they need afterwards.
// Depth is a texture and not a renderbuffer because Composite samples it.
void GlBackend::MakeTarget(Target& t, int width, int height) {
    if (t.fbo && t.width == width && t.height == height) return;
    FreeTarget(t);
    t.width = width;
    t.height = height;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogErrorf("Render target {}x{} incomplete", width, height);
}

void GlBackend::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
    // Zeroed ids make a second call harmless and tell MakeTarget that it has to build afresh.
    t = {};
}

void GlBackend::ScreenSize(int& width, int& height) const { window_.GetDrawableSize(width, height); }

void GlBackend::BeginFrame(int width, int height, int sceneWidth, int sceneHeight, bool capture) {
    window_.MakeCurrent();
    capturing_ = capture;
    current_ = capture ? &capture_ : &screen_;
    // Sizes are at least 1, and the scene is never larger than the frame: a 1600x900 scene asked
    // for in a 1280x720 frame becomes 1280x720. A smaller scene is stretched to the frame by
    // Composite.
    frameWidth_ = std::max(width, 1);
    frameHeight_ = std::max(height, 1);
    sceneWidth_ = std::clamp(sceneWidth, 1, frameWidth_);
    sceneHeight_ = std::clamp(sceneHeight, 1, frameHeight_);
    MakeTarget(current_->scene, sceneWidth_, sceneHeight_);
    MakeTarget(current_->frame, frameWidth_, frameHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, current_->scene.fbo);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise state
    // left by an earlier pass could keep parts of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Captures do not advance frames_. They therefore never start a sweep, and the shadow cache,
    // which is handed the same counter, sees no time pass either.
    if (!capture && ++frames_ % 300 == 0) Sweep();
}

// Frees GPU copies whose source object is gone. Meshes, height fields and images are watched
// through weak pointers, so an upload does not prolong their life; render textures are looked up
// by id instead. Pattern and overlay textures are not swept and stay until the destructor. The
// loops step forward only when nothing was erased, because erase already returns the next entry.
void GlBackend::Sweep() {
    hidden_.Sweep();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = heights_.begin(); it != heights_.end();) {
        if (it->second.field.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = heights_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.image.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = renderTextures_.begin(); it != renderTextures_.end();) {
        if (!RenderTexture::FindByOverlayId(it->first)) {
            FreeTarget(it->second.target);
            it = renderTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the GPU copy of a mesh, which must not be null, and uploads it when it is new or its
// version has changed. The vertex array and both buffers are made once per mesh id; a new version
// only replaces their contents.
GlBackend::GpuMesh* GlBackend::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh->id()];
    if (g.vao && g.version == mesh->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // A vertex takes 24 bytes: 12 for the position, 4 colour bytes at offset 12 and 8 for the
        // uv at offset 16. The packing loop further down must keep to the same offsets.
        constexpr GLsizei stride = 24;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Only the enabled state and the divisor are settled here; divisor 1 moves on once per
        // instance instead of once per vertex. The pointers follow before each draw, because every
        // batch starts at its own place in the shared instance buffer.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(kInstanceAttrib + i);
            glVertexAttribDivisor(kInstanceAttrib + i, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    g.mesh = mesh;
    g.version = mesh->version();
    std::vector<uint8_t> data(mesh->vertices.size() * 24);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        uint8_t* p = &data[i * 24];
        std::memcpy(p, &mesh->vertices[i], 12);
        // The colour and uv arrays may be shorter than the vertices: missing colours become white
        // and missing uvs zero. Adding 0.5 rounds to the nearest byte, so 0.5 gives 127.5 + 0.5 =
        // 128, and 1 gives 255.5, cut to 255.
        Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white();
        uint8_t rgba[4] = {static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255 + 0.5f), static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255 + 0.5f),
                           static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255 + 0.5f), static_cast<uint8_t>(Mathf::Clamp01(c.a) * 255 + 0.5f)};
        std::memcpy(p + 12, rgba, 4);
        Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
        std::memcpy(p + 16, &uv, 8);
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh->triangles.size());
    // An index at or above the vertex count becomes 0: with 4 vertices, a 7 is stored as 0. The
    // number of indices stays the same.
    for (uint32_t t : mesh->triangles) indices.push_back(t < mesh->vertices.size() ? t : 0);
    // The vertex array comes first, since GL_ELEMENT_ARRAY_BUFFER then means this mesh's index
    // buffer and not that of whichever array was bound before.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(indices.size());
    return &g;
}

// Materials with equal textureKey share one generated texture. The base is white because
// SetMaterial sends the material's own colour separately as uColor.
unsigned GlBackend::PatternTexture(const Material& m) {
    uint64_t key = m.textureKey();
    GpuTexture& t = patterns_[key];
    if (t.id) return t.id;
    int size = std::clamp(m.textureSize, 4, 1024);
    auto px = ProceduralTexture::Generate(m.pattern, size, Color::white(), m.patternColor, m.textureSeed);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Noise is smoothed when magnified; other patterns keep hard pixel edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m.pattern == TexturePattern::Noise ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

// Entries are keyed by address, and the weak pointer tells whether the field uploaded from there
// still exists. If it is gone, a new field has taken the address, so the texture name is kept and
// its contents are replaced. A live field is uploaded once, so its heights must be final before
// the first use.
unsigned GlBackend::HeightTexture(const std::shared_ptr<const Heightfield>& field) {
    GpuHeights& h = heights_[field.get()];
    if (h.id && !h.field.expired()) return h.id;
    if (!h.id) glGenTextures(1, &h.id);
    h.field = field;
    glBindTexture(GL_TEXTURE_2D, h.id);
    // Rows of single floats are multiples of 4 bytes long, so alignment 4 assumes no padding
    // between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, field->columns(), field->rows(), 0, GL_RED, GL_FLOAT, field->heights().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return h.id;
}

unsigned GlBackend::ImageTexture(const std::shared_ptr<const OverlayTexture>& image) {
    GpuImage& g = images_[image.get()];
    // A new picture at the address of a freed one must not reuse the old upload.
    const bool same = g.id && g.image.lock() == image;
    if (same && g.version == image->version) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.image = image;
    g.version = image->version;
    glBindTexture(GL_TEXTURE_2D, g.id);
    // An image with an empty size or too few bytes is uploaded as one white pixel, so GL never
    // reads past the data. The version is recorded even then, and the image is looked at again
    // only once its version changes.
    const bool sized = image->width > 0 && image->height > 0 &&
                       image->rgba.size() >= static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4;
    const uint8_t blank[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sized ? image->width : 1, sized ? image->height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sized ? image->rgba.data() : blank);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, image->linearFilter ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
}

// Creates the target on first use and lets it follow the render texture's size when the version
// changes. The overlay id serves as key because DrawOverlay and Sweep know the texture only by
// that id.
GlBackend::Target* GlBackend::RenderTarget(RenderTexture& rt) {
    GpuRenderTexture& g = renderTextures_[rt.overlayTextureId()];
    if (!g.target.fbo || g.version != rt.version()) {
        MakeTarget(g.target, rt.width(), rt.height());
        g.version = rt.version();
    }
    return &g.target;
}

// Packs the matrices of all groups into one buffer and notes where each batch starts, counted in
// matrices. Batches of 2 and 3 instances in group 0 and one batch in group 1 give the offsets 0, 2
// and 5; the draw turns 5 into byte 5 * 64 = 320. Each call replaces the buffer, so offsets from
// an earlier call no longer apply.
void GlBackend::UploadInstances(const std::vector<const std::vector<DrawBatch>*>& groups, std::vector<std::vector<size_t>>& offsets) {
    staging_.clear();
    offsets.assign(groups.size(), {});
    for (size_t g = 0; g < groups.size(); ++g)
        for (const DrawBatch& b : *groups[g]) {
            offsets[g].push_back(staging_.size() / 16);
            for (const Matrix4x4& m : b.matrices) staging_.insert(staging_.end(), m.m, m.m + 16);
        }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(), GL_STREAM_DRAW);
}

// Finds or builds the shader variant for this material, shadow kernel and fog mode, binds it and
// fills its per-view uniforms. Returns null if the variant did not build; the entry stays in the
// map with id 0, so the build is not repeated for each draw.
GlBackend::Program* GlBackend::UseSurface(const Material& m) {
    const SurfaceView& v = surfaceView_;
    bool textured = m.pattern != TexturePattern::None || m.image;
    SurfaceVariant variant = SurfaceVariant::Of(static_cast<int>(m.shading), textured, v.shadowKernel, lighting_.fogMode);
    auto [it, fresh] = surfaces_.try_emplace(variant.key());
    Program& p = it->second;
    if (fresh) {
        p.id = GlShaders::Build(GlShaders::Surface(variant), "surface");
        if (p.id) {
            glUseProgram(p.id);
            // Sampler units belong to the program and are set once: 0 for the material texture, 1
            // for the shadow map, 2 for the sea floor heights.
            glUniform1i(p.Loc("uTex"), 0);
            glUniform1i(p.Loc("uShadowMap"), 1);
            glUniform1i(p.Loc("uSeaFloor"), 2);
        }
    }
    if (!p.id) return nullptr;
    if (boundSurface_ != &p) {
        glUseProgram(p.id);
        boundSurface_ = &p;
    }
    // DrawView raises viewStamp_ for each view. A program last filled for an older view gets its
    // uniforms again, while further draws within the same view stop here.
    if (p.viewStamp == viewStamp_) return &p;
    p.viewStamp = viewStamp_;
    const SceneLighting& l = lighting_;
    SetMat(p.Loc("uViewProj"), v.viewProj);
    SetVec3(p.Loc("uCamPos"), v.camPos);
    SetVec3(p.Loc("uViewDir"), v.viewDir);
    glUniform1i(p.Loc("uOrtho"), v.orthographic ? 1 : 0);
    SetVec3(p.Loc("uSunDir"), v.sunDir);
    SetRgb(p.Loc("uSunColor"), l.sunColor, l.sunIntensity);
    SetRgb(p.Loc("uAmbSky"), l.ambientSky);
    SetRgb(p.Loc("uAmbGround"), l.ambientGround);
    SetRgb(p.Loc("uFogColor"), l.fogColor);
    glUniform3f(p.Loc("uFogParams"), l.fogDensity, l.fogStart, l.fogEnd);
    glUniform1f(p.Loc("uTime"), l.time);
    // A kernel of -1 marks a view without shadows, where the shadow fields of surfaceView_ may
    // still hold values of an earlier view.
    if (v.shadowKernel >= 0) {
        SetMat(p.Loc("uShadowMatrix"), v.shadowMatrix);
        glUniform1f(p.Loc("uShadowTexel"), v.shadowTexel);
        glUniform1f(p.Loc("uShadowBias"), v.shadowBias);
        glUniform1f(p.Loc("uShadowStrength"), v.shadowStrength);
        glUniform4f(p.Loc("uShadowSphere"), v.shadowCenter.x, v.shadowCenter.y, v.shadowCenter.z, v.shadowDiameter);
    }
    return &p;
}

GlBackend::Program* GlBackend::CompositeProgram(bool stylized, bool vignette) {
    // Each flag has its own bit: stylized adds 2 and vignette 1, so both together give key 3. A
    // failed build stays cached with id 0 and keeps returning null.
    auto [it, fresh] = composites_.try_emplace((stylized ? 2 : 0) + (vignette ? 1 : 0));
    if (fresh) it->second.id = GlShaders::Build(GlShaders::Composite(stylized, vignette), "composite");
    return it->second.id ? &it->second : nullptr;
}

// Draws one pass. With nearFirst the batches are sorted by distance and may use a lower detail
// level; without it they keep their list order, which matters for blending. With hiddenFrom, large
// meshes take part in the hidden-surface tests. The instance buffer must still hold the upload
// that offsets came from.
void GlBackend::DrawBatches(const std::vector<DrawBatch>& batches, const std::vector<size_t>& offsets, const ViewDesc* nearFirst,
                            const ViewDesc* hiddenFrom) {
    order_.resize(batches.size());
    for (size_t i = 0; i < batches.size(); ++i) order_[i] = i;
    drawn_.assign(batches.size(), nullptr);
    for (size_t i = 0; i < batches.size(); ++i) drawn_[i] = batches[i].mesh.get();
    if (nearFirst) {
        nearest_.assign(batches.size(), 0.f);
        for (size_t i = 0; i < batches.size(); ++i) {
            const Mesh& mesh = *batches[i].mesh;
            // A batch counts as far away as its closest instance: centres at 40 and 12 units sort
            // it at 12. A batch without instances keeps the maximum and goes last. Equal distances
            // keep list order, as the sort is stable.
            float centre = std::numeric_limits<float>::max();
            for (const Matrix4x4& m : batches[i].matrices)
                centre = std::min(centre, Vector3::Distance(m.MultiplyPoint3x4(mesh.bounds().center), nearFirst->position));
            nearest_[i] = centre;
            // One level serves the whole batch, because all its instances go out in a single draw
            // call. An orthographic view keeps the full mesh, since distance does not shrink
            // things there.
            if (!nearFirst->orthographic) drawn_[i] = ChooseLod(mesh, batches[i].matrices, nearFirst->position);
        }
        // Near surfaces first: a software rasteriser then skips shading the pixels they hide.
        std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return nearest_[a] < nearest_[b]; });
    }
    Material plain;
    for (size_t i : order_) {
        const DrawBatch& b = batches[i];
        GpuMesh* g = drawn_[i] == b.mesh.get() ? MeshFor(b.mesh) : MeshFor(LodOf(*b.mesh, drawn_[i]));
        if (!g || g->indexCount == 0 || b.matrices.empty()) continue;
        const bool testable = hiddenFrom && g->indexCount / 3 >= GlHiddenSurfaces::kMinTriangles && OutsideBoxes(b, *hiddenFrom);
        // A mesh reported as hidden gets only its box drawn, with a fresh query around it, so a
        // later frame can learn that it has come into view. The surface itself is skipped this
        // time.
        if (testable && hidden_.Hidden(b.mesh)) {
            TestHiddenBox(b, offsets[i]);
            continue;
        }
        const Material& m = b.material ? *b.material : plain;
        Program* p = UseSurface(m);
        if (!p) continue;
        SetMaterial(*p, m);
        glBindVertexArray(g->vao);
        // OpenGL 3.3 has no draw call with a base instance, so the start of the batch goes into
        // the pointers: 64 bytes per matrix and 16 per column. For offset 5, column 2 begins at 5
        // * 64 + 32 = 352.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kInstanceAttrib + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(offsets[i] * 64 + c * 16));
        // End is called only if Begin accepted the query, which keeps the two paired.
        const bool counting = testable && hidden_.Begin(b.mesh);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.matrices.size()));
        if (counting) hidden_.End();
    }
}

// Draws the mesh's box once per instance with colour writes off, so that only the depth test has a
// say in the query. Depth writes are off already, as DrawView asks for these tests only in its
// transparent pass. The box reuses the batch's own matrices, hence the same offset.
void GlBackend::TestHiddenBox(const DrawBatch& batch, size_t instanceOffset) {
    GpuMesh* box = MeshFor(hidden_.Box(batch.mesh));
    if (!box || !box->indexCount || !hidden_.Begin(batch.mesh)) return;
    glUseProgram(shadow_.id);
    // The shadow program has replaced the surface program, so UseSurface must be made to bind
    // again for the next batch.
    boundSurface_ = nullptr;
    SetMat(shadow_.Loc("uViewProj"), surfaceView_.viewProj);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(box->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceAttrib + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(instanceOffset * 64 + c * 16));
    glDrawElementsInstanced(GL_TRIANGLES, box->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.matrices.size()));
    hidden_.End();
    // The batches that follow rely on culling and colour writes being on.
    glEnable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// p must be the program that UseSurface returned for m and still be bound, because glUniform calls
// go to the current program.
void GlBackend::SetMaterial(Program& p, const Material& m) {
    SetRgba(p.Loc("uColor"), m.color);
    SetRgb(p.Loc("uEmission"), m.emission);
    glUniform4f(p.Loc("uTexST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    bool tex = m.pattern != TexturePattern::None || m.image;
    // Unit 0 is selected before the lookup, as an upload inside ImageTexture or PatternTexture
    // binds to the active unit and could otherwise displace the shadow map on unit 1. An image
    // wins over a pattern.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.image ? ImageTexture(m.image) : tex ? PatternTexture(m) : white_);
    if (tex) glUniform1f(p.Loc("uTexVisibility"), m.shading == ShadingModel::Terrain ? m.GetFloat("_TextureVisibility", 1.f) : 1.f);
    if (m.shading == ShadingModel::Terrain) {
        SetRgba(p.Loc("uWaterColor"), m.GetColor("_WaterColor", Color::clear()));
        SetRgba(p.Loc("uBorderColor"), m.GetColor("_BorderColor", Color::clear()));
    }
    if (m.shading == ShadingModel::Sea) {
        SetRgba(p.Loc("uShallow"), m.shallowColor);
        SetRgba(p.Loc("uDeep"), m.deepColor);
        SetRgba(p.Loc("uFoam"), m.foamColor);
        // A depthRange of 0 goes out as 0.01, and a negative foamDepth as 0.
        glUniform2f(p.Loc("uSeaParams"), std::max(m.depthRange, 0.01f), std::max(m.foamDepth, 0.f));
        glUniform1i(p.Loc("uSeaFloorOn"), m.seaFloor ? 1 : 0);
        if (m.seaFloor) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, HeightTexture(m.seaFloor));
            // Back to unit 0, since the texture helpers bind to whichever unit is active.
            glActiveTexture(GL_TEXTURE0);
            glUniform4f(p.Loc("uSeaFloorRect"), m.seaFloor->origin().x, m.seaFloor->origin().y, m.seaFloor->size().x, m.seaFloor->size().y);
        }
    }
}

// Asks the cache whether the present shadow map can still be used and redraws it only if needed.
// Drawn is told about a finished pass so that later plans can count on it. A redraw leaves the
// shadow framebuffer bound and culling off, and it refills the instance buffer; DrawView sets all
// of these again afterwards.
ShadowMapUse GlBackend::RenderShadows(const ViewDesc& view, const DrawList& list, const SceneLighting& lighting) {
    ShadowMapRequest request{view.quality.shadowResolution, view.shadowCenter, view.shadowRadius, lighting.sunDirection.normalized(),
                             capturing_};
    ShadowMapUse use = shadowCache_.Plan(request, frames_);
    if (use.size != shadowSize_) {
        if (shadowMap_) glDeleteTextures(1, &shadowMap_);
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        if (shadowCache_.settings().compactDepth)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, use.size, use.size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, use.size, use.size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Compare mode makes a shadow sampler return the outcome of testing the reference depth
        // against the stored one, here less or equal, instead of the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // This framebuffer has only a depth attachment. Without these two calls it would name a
        // colour buffer that does not exist and count as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize_ = use.size;
        // A new texture has no contents, so it must be drawn whatever the plan said.
        use.redraw = true;
    }
    if (!use.redraw) return use;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, use.size, use.size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides of a triangle cast shadows. The polygon offset pushes the stored depth away from
    // the light, which reduces surfaces shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(shadow_.id);
    SetMat(shadow_.Loc("uViewProj"), use.lightViewProj);
    std::vector<std::vector<size_t>> offsets;
    UploadInstances({&list.casters}, offsets);
    std::vector<DrawBatch> const& casters = list.casters;
    for (size_t i = 0; i < casters.size(); ++i) {
        GpuMesh* g = MeshFor(casters[i].mesh);
        if (!g->indexCount) continue;
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint k = 0; k < 4; ++k)
            glVertexAttribPointer(kInstanceAttrib + k, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(offsets[0][i] * 64 + k * 16));
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(casters[i].matrices.size()));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowCache_.Drawn(request, use, frames_);
    return use;
}

// Renders one view: shadows, opaque surfaces, sky, transparent surfaces, then effects. Shadows
// have to come first because they bind another framebuffer and overwrite the instance buffer.
// Several views may be drawn in a frame, as each call sets up the state it needs.
void GlBackend::DrawView(const ViewDesc& view, const DrawList& list, const SceneLighting& lighting) {
    bool shadows = view.shadows && lighting.sunShadows && lighting.sunIntensity > 0 && !list.casters.empty();
    ShadowMapUse shadowMap;
    if (shadows) shadowMap = RenderShadows(view, list, lighting);

    Target* target = view.target ? RenderTarget(*view.target) : &current_->scene;
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glViewport(view.x, view.y, view.width, view.height);
    // The viewport does not limit glClear, but the scissor box does, so a view clears only its own
    // rectangle of a shared target.
    glScissor(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    Matrix4x4 viewProj = view.projection * view.view;
    switch (view.clear) {
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox:  // the sky is drawn after the opaque pass, where nothing covers it
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles are the front faces here, the opposite of GL's default.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    SurfaceView& sv = surfaceView_;
    sv.viewProj = viewProj;
    sv.camPos = view.position;
    sv.viewDir = view.forward;
    sv.orthographic = view.orthographic;
    sv.sunDir = lighting.sunDirection.normalized();
    sv.shadowKernel = shadows ? std::clamp(view.quality.shadowSoftness, 0, 3) : -1;
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glActiveTexture(GL_TEXTURE0);
        // Radius and size come from the map in use and not from the view, as a reused map may have
        // been made for another request.
        float radius = shadowMap.radius;
        float texelWorld = 2 * radius / static_cast<float>(shadowMap.size);
        sv.shadowMatrix = shadowMap.lightViewProj;
        sv.shadowTexel = shadowMap.filterTexel;
        // The bias is 0.6 of a texel, expressed as a share of the depth span in the divisor. With
        // radius 50 and a 2048 map, a texel is 100 / 2048, about 0.049 units, so the bias stands
        // for about 0.029 units.
        sv.shadowBias = texelWorld * 0.6f / (2 * radius + 2 * ShadowMapCache::kCasterReach);
        sv.shadowStrength = Mathf::Clamp01(lighting.shadowStrength);
        sv.shadowCenter = shadowMap.center;
        sv.shadowDiameter = radius * 2;
    }
    lighting_ = lighting;
    // surfaceView_ and lighting_ are complete at this point. The new stamp makes each surface
    // program take them over when it is next used.
    ++viewStamp_;
    boundSurface_ = nullptr;

    std::vector<std::vector<size_t>> offsets;
    UploadInstances({&list.opaque, &list.transparent}, offsets);
    DrawBatches(list.opaque, offsets[0], &view);
    // The sky goes before the transparent pass, because those surfaces blend with the colour
    // behind them and write no depth that could hold the sky back.
    if (view.clear == CameraClearFlags::Skybox) {
        DrawSky(view, lighting);
        boundSurface_ = nullptr;
    }
    if (!list.transparent.empty()) {
        glEnable(GL_BLEND);
        // The factors 0 and 1 leave the target's alpha untouched, while colour blends as usual:
        // alpha 0.25 mixes a quarter of the surface with three quarters of what is behind it.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        // One full-screen view a frame, so a mesh's last answer is about the same eye.
        const bool wholeScreen = !view.target && view.x == 0 && view.y == 0 && view.width == sceneWidth_ && view.height == sceneHeight_;
        // Passing null for nearFirst keeps the list order. The hidden tests run only on software
        // renderers; captures, render textures and partial viewports go without them.
        DrawBatches(list.transparent, offsets[1], nullptr, shadesOnCpu_ && !capturing_ && wholeScreen ? &view : nullptr);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);

    if (!list.effects.blended.empty() || !list.effects.additive.empty()) {
        glUseProgram(effects_.id);
        SetMat(effects_.Loc("uViewProj"), viewProj);
        SetVec3(effects_.Loc("uCamPos"), view.position);
        glUniform1i(effects_.Loc("uOrtho"), view.orthographic ? 1 : 0);
        glUniform1i(effects_.Loc("uFogMode"), lighting.fogMode);
        SetRgb(effects_.Loc("uFogColor"), lighting.fogColor);
        glUniform3f(effects_.Loc("uFogParams"), lighting.fogDensity, lighting.fogStart, lighting.fogEnd);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        DrawEffects(list.effects.blended);
        // Additive quads keep all of the colour behind them: a value of 0.4 at alpha 0.5 adds 0.2.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        DrawEffects(list.effects.additive);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void GlBackend::DrawSky(const ViewDesc& view, const SceneLighting& lighting) {
    // At the far plane behind the depth test: only the pixels the opaque pass left empty shade.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    // Sky rays from the rotation only, so the far clip does not move the horizon.
    Matrix4x4 rotOnly = view.view;
    rotOnly.at(0, 3) = rotOnly.at(1, 3) = rotOnly.at(2, 3) = 0;
    // The inverse maps clip-space points back to directions around the eye.
    SetMat(sky_.Loc("uInvViewProj"), (view.projection * rotOnly).inverse());
    SetRgb(sky_.Loc("uTop"), lighting.skyTop);
    SetRgb(sky_.Loc("uHorizon"), lighting.skyHorizon);
    SetRgb(sky_.Loc("uGround"), lighting.skyGround);
    SetVec3(sky_.Loc("uSunDir"), lighting.sunDirection.normalized());
    SetRgb(sky_.Loc("uSunColor"), lighting.sunColor, lighting.sunIntensity);
    glUniform1f(sky_.Loc("uSunDisc"), lighting.sunDisc && lighting.sunIntensity > 0 ? 1.f : 0.f);
    glUniform1f(sky_.Loc("uFogOn"), lighting.fogMode ? 1.f : 0.f);
    SetRgb(sky_.Loc("uFogColor"), lighting.fogColor);
    glBindVertexArray(emptyVao_);
    // No vertex data is bound, so the shader has to derive the three corners from the vertex
    // index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Expects four vertices per quad and drops an incomplete rest, so 10 vertices make 2 quads. The
// program, its uniforms and the blend mode are set by DrawView.
void GlBackend::DrawEffects(const std::vector<EffectVertex>& quads) {
    if (quads.empty()) return;
    int count = static_cast<int>(quads.size() / 4);
    glBindVertexArray(effectVao_);
    // The index pattern is the same for all quads, so one buffer serves both effect lists and is
    // rebuilt only when it must grow, at least doubling each time. Quad 1 gets the indices 4, 5, 6
    // and 4, 6, 7. effectVao_ must be bound by now, because it carries the index buffer being
    // filled.
    if (count > quadCapacity_) {
        quadCapacity_ = std::max(count, quadCapacity_ * 2);
        std::vector<uint32_t> idx;
        idx.reserve(static_cast<size_t>(quadCapacity_) * 6);
        for (uint32_t q = 0; q < static_cast<uint32_t>(quadCapacity_); ++q)
            idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(EffectVertex)), quads.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Draws the scene target over the whole frame target, scaling it if the sizes differ. Scene depth
// is bound alongside the colour as a second input.
void GlBackend::Composite(const PostSettings& post) {
    glBindFramebuffer(GL_FRAMEBUFFER, current_->frame.fbo);
    glViewport(0, 0, frameWidth_, frameHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    Program* look = CompositeProgram(post.stylized, post.vignette);
    if (!look) look = CompositeProgram(false, false);
    Program& p = *look;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, current_->scene.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, current_->scene.depth);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.Loc("uScene"), 0);
    glUniform1i(p.Loc("uDepth"), 1);
    glUniform2f(p.Loc("uTexel"), 1.f / sceneWidth_, 1.f / sceneHeight_);
    // Measured against a height of 720: a scene 1440 high gives 2, and one 540 high still gives 1.
    glUniform1f(p.Loc("uPixelScale"), std::max(1.f, sceneHeight_ / 720.f));
    glUniform2f(p.Loc("uVignetteParams"), post.vignetteIntensity, post.vignetteRadius);
    glUniform1f(p.Loc("uLevels"), static_cast<float>(std::max(post.posterizeLevels, 2)));
    glUniform4f(p.Loc("uOutline"), post.outlineColor.r, post.outlineColor.g, post.outlineColor.b, post.outlineStrength);
    glUniform2f(p.Loc("uNearFar"), post.nearClip, post.farClip);
    glUniform1i(p.Loc("uOrtho"), post.orthographic ? 1 : 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Draws straight into the frame target after Composite, so the overlay has full frame resolution
// and is not touched by the post effects. Batches keep their list order, since later ones blend
// over earlier ones.
void GlBackend::DrawOverlay(const OverlayDrawList& list) {
    if (list.vertices.empty() || list.indices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, current_->frame.fbo);
    glViewport(0, 0, frameWidth_, frameHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Here alpha builds up, unlike in the scene passes: 0.5 drawn over 0.5 leaves 0.5 + 0.5 * 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Program& p = overlay_;
    glUseProgram(p.id);
    glUniform2f(p.Loc("uTarget"), static_cast<float>(frameWidth_), static_cast<float>(frameHeight_));
    glUniform1i(p.Loc("uTex"), 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(OverlayVertex)), list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4), list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayBatch& b : list.batches) {
        // A batch that reaches past the index list is skipped: first 90 and count 12 do not fit
        // into 100 indices.
        if (b.indexCount == 0 || b.firstIndex + b.indexCount > list.indices.size()) continue;
        GLuint tex = white_;
        bool flip = false;
        if (IsRenderTextureId(b.textureId)) {
            RenderTexture* rt = RenderTexture::FindByOverlayId(b.textureId);
            auto it = renderTextures_.find(b.textureId);
            // The render texture must still exist and have been drawn to at least once, otherwise
            // the batch shows the white pixel. Rendered rows start at the bottom while uploaded
            // images start at the top, hence the flip.
            if (rt && it != renderTextures_.end()) {
                tex = it->second.target.color;
                flip = true;
            }
        } else if (b.textureId != 0) {
            const OverlayTexture* src = nullptr;
            // If an id occurs twice in the list, the last entry counts. If it is absent, src stays
            // null and an upload from an earlier frame is used again.
            for (const OverlayTexture* t : list.textures)
                if (t && t->id == b.textureId) src = t;
            GpuTexture& g = overlayTextures_[b.textureId];
            if (src && src->width > 0 && src->height > 0 && src->rgba.size() >= static_cast<size_t>(src->width) * src->height * 4 &&
                (!g.id || g.version != src->version)) {
                if (!g.id) glGenTextures(1, &g.id);
                glBindTexture(GL_TEXTURE_2D, g.id);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, src->width, src->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, src->rgba.data());
                GLint filter = src->linearFilter ? GL_LINEAR : GL_NEAREST;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                g.version = src->version;
            }
            if (g.id) tex = g.id;
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(p.Loc("uFlipV"), flip ? 1 : 0);
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Corners are rounded down and sizes up: x 10.6 with width 20.2 gives 10 and 21.
            // Negative sizes become 0, because glScissor rejects them.
            glScissor(static_cast<GLint>(std::floor(b.clipX)), static_cast<GLint>(std::floor(b.clipY)),
                      static_cast<GLsizei>(std::max(0.f, std::ceil(b.clipW))), static_cast<GLsizei>(std::max(0.f, std::ceil(b.clipH))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // GL takes the start as a byte offset, so index 6 becomes byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * 4));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Copies out the finished frame, top row first. Returns false if the chosen target does not exist,
// which is also the case for a second capture read, because the first one frees the capture
// targets.
bool GlBackend::ReadFrame(bool capture, std::vector<uint8_t>& rgba, int& width, int& height) {
    Target& t = (capture ? capture_ : screen_).frame;
    if (!t.fbo) return false;
    window_.MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    width = t.width;
    height = t.height;
    ReadPixelsTopFirst(width, height, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (capture) {
        FreeTarget(capture_.scene);  // large capture targets are not kept between screenshots
        FreeTarget(capture_.frame);
    }
    return glGetError() == GL_NO_ERROR;
}

// Returns false until a view has been drawn into the texture, as DrawView is what creates its
// target. The size read is that of the GPU target.
bool GlBackend::ReadRenderTexture(const RenderTexture& texture, std::vector<uint8_t>& rgba) {
    auto it = renderTextures_.find(texture.overlayTextureId());
    if (it == renderTextures_.end() || !it->second.target.fbo) return false;
    window_.MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.target.fbo);
    ReadPixelsTopFirst(it->second.target.width, it->second.target.height, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

// Copies the screen frame to the window at its current drawable size, so a window resized since
// BeginFrame is still filled. It uses the screen targets even if the last BeginFrame was for a
// capture. The blit obeys the scissor test, which the drawing methods leave switched off.
void GlBackend::Present() {
    int w = 0, h = 0;
    window_.GetDrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.frame.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen_.frame.width, screen_.frame.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.SwapBuffers();
}

}  // namespace isles::detail
