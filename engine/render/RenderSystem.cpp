/*
 * Turns the scene into backend calls. Render publishes the screen size, draws the live frame,
 * presents it, then redraws the scene for pending captures. DrawFrame goes camera by camera:
 * DescribeView turns a camera into a ViewDesc, CollectView culls and groups the registered
 * renderers into a DrawList, and the backend draws that list. Post effects and overlay sources
 * follow once the cameras are done. The DrawList, batch index and spare matrix lists are members
 * reused between views, so one view must be drawn before the next is collected.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/FileIO.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/detail/GlBackend.h"
#include "engine/render/detail/NullRenderBackend.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"

namespace isles {

using detail::DrawBatch;
using detail::DrawList;
using detail::EffectVertex;
using detail::PostSettings;
using detail::SceneLighting;
using detail::ViewDesc;

namespace {

// View volume as six planes whose normals point inwards. A point is inside when its signed
// distance to each plane is not negative.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* p = planes[i * 2 + s];
                float sign = s ? -1.f : 1.f;
                // In clip space a visible point has -w <= x <= w, and likewise for y and z. Row 3
                // plus or minus row i gives those two limits as planes in the space the matrix
                // maps from.
                for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                // Unit normals turn the plane equation into a real distance, which Sees needs to
                // compare it with a radius. A zero normal is left alone to avoid dividing by zero.
                if (len > 0)
                    for (float& v : std::span(p, 4)) v /= len;
            }
    }
    // Rejects a sphere that lies wholly behind one plane. The test is conservative: a sphere just
    // outside a corner may pass, which costs a draw but loses nothing visible.
    bool Sees(Vector3 c, float r) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
};

// The first three columns are the transformed axes, so their lengths are the scales. Taking the
// largest keeps a bounding sphere big enough under uneven scaling: scales of 1, 3 and 2 give 3.
float MaxScale(const Matrix4x4& m) {
    auto len = [&](int col) { return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) + m.at(2, col) * m.at(2, col)); };
    return std::max({len(0), len(1), len(2)});
}

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1 becomes 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }

// Corners 0 and 1 take c0, corners 2 and 3 take c1, so callers must pass the corners in order
// around the quad, starting edge first. Each call adds four vertices, which the effect quad count
// in DrawFrame relies on.
void AddQuad(std::vector<EffectVertex>& out, const Vector3 (&p)[4], const Vector2 (&uv)[4], Color c0, Color c1) {
    for (int i = 0; i < 4; ++i) {
        Color c = i < 2 ? c0 : c1;
        out.push_back({p[i], uv[i], Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    }
}

// Camera-facing strip through points with widths and colours blended along it.
template <typename WidthAt, typename ColorAt>
int AddRibbon(std::vector<EffectVertex>& out, const std::vector<Vector3>& pts, const ViewDesc& view, WidthAt width, ColorAt color) {
    // A strip needs a segment. This also protects the size() - 1 below, which would wrap around on
    // an empty list.
    if (pts.size() < 2) return 0;
    std::vector<Vector3> side(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction at an inner point runs from its previous to its next neighbour, so
        // adjoining segments share one side vector and meet without a gap. End points use their
        // single segment.
        Vector3 t = pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1];
        // An orthographic view has parallel sight lines, so one direction serves every point; in
        // perspective it differs from point to point.
        Vector3 toEye = view.orthographic ? -view.forward : view.position - pts[i];
        side[i] = Vector3::Cross(t, toEye).normalized() * (width(i) * 0.5f);
    }
    // The same texture coordinate at all corners leaves the vertex colours as the only thing that
    // varies over the strip.
    const Vector2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector3 q[4] = {pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1], pts[i + 1] - side[i + 1]};
        AddQuad(out, q, uv, color(i), color(i + 1));
    }
    return static_cast<int>(pts.size() - 1);
}

// Masking the layer with 31 keeps the shift below the width of the 32-bit mask, where a larger
// shift would be undefined.
bool Visible(const Component& c, uint32_t mask) { return (mask >> (c.gameObject().layer & 31)) & 1u; }

// The sun and sky of the frame, from RenderSettings and the first enabled directional light.
SceneLighting CurrentLighting() {
    SceneLighting l;
    Light* sun = RenderSettings::sun;
    // A chosen sun that is switched off counts as unset, so the search below may find a
    // replacement.
    if (sun && !sun->isActiveAndEnabled()) sun = nullptr;
    if (!sun)
        for (Light* candidate : detail::RenderRegistry::List<Light>())
            if (candidate && candidate->enabled() && candidate->type == LightType::Directional) {
                sun = candidate;
                break;
            }
    if (sun) {
        l.sunDirection = sun->direction();
        l.sunColor = sun->color;
        l.sunIntensity = sun->intensity;
        l.sunShadows = sun->shadows != LightShadows::None;
        l.shadowStrength = sun->shadowStrength;
    } else {
        // With no sun, zero intensity and no shadows also make CollectView skip gathering casters.
        l.sunIntensity = 0;
        l.sunShadows = false;
    }
    float amb = RenderSettings::ambientIntensity;
    l.ambientSky = RenderSettings::ambientSkyColor * amb;
    l.ambientGround = RenderSettings::ambientGroundColor * amb;
    l.skyTop = RenderSettings::skyTopColor;
    l.skyHorizon = RenderSettings::skyHorizonColor;
    l.skyGround = RenderSettings::skyGroundColor;
    l.sunDisc = RenderSettings::sunDisc;
    // Zero means no fog, so the enum values move up by one: Linear 1, Exponential 2,
    // ExponentialSquared 3.
    l.fogMode = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) + 1 : 0;
    l.fogColor = RenderSettings::fogColor;
    l.fogDensity = RenderSettings::fogDensity;
    l.fogStart = RenderSettings::fogStartDistance;
    // Keeps the end beyond the start, so equal distances don't leave an empty range: 60 and 60
    // become 60 and 60.01.
    l.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 0.01f);
    l.time = static_cast<float>(Time::state().unscaledTime);
    return l;
}

}  // namespace

// The backend must not be null: it is used at once to publish the device version and screen size,
// so both are known before the first frame.
RenderSystem::RenderSystem(std::unique_ptr<detail::RenderBackend> backend, std::unique_ptr<Window> ownedWindow)
    : ownedWindow_(std::move(ownedWindow)), backend_(std::move(backend)), list_(std::make_unique<DrawList>()) {
    Application::SetGraphicsDeviceVersion(backend_->deviceVersion());
    int w = 0, h = 0;
    backend_->ScreenSize(w, h);
    Screen::SetSize(w, h);
}

bool RenderSystem::drawsPixels() const { return backend_->drawsPixels(); }

RenderSystem::~RenderSystem() {
    backend_.reset();  // GL objects go while the window's context still exists
    ownedWindow_.reset();
}

std::unique_ptr<RenderSystem> RenderSystem::CreateNull(int width, int height) {
    return std::make_unique<RenderSystem>(std::make_unique<detail::NullRenderBackend>(width, height));
}

std::unique_ptr<RenderSystem> RenderSystem::CreateForWindow(Window& window) {
    auto gl = detail::GlBackend::Create(window);
    if (!gl) return nullptr;
    return std::make_unique<RenderSystem>(std::move(gl));
}

std::unique_ptr<RenderSystem> RenderSystem::CreateOffscreen(int width, int height) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.resizable = false;
    auto window = Window::Create(options);
    if (!window) return nullptr;
    auto gl = detail::GlBackend::Create(*window);
    if (!gl) return nullptr;
    // Moving the pointer leaves the Window object where it is, so the window the backend was
    // created on stays at the same address. On the failure path above, the local pointer destroys
    // the window.
    return std::make_unique<RenderSystem>(std::move(gl), std::move(window));
}


ViewDesc RenderSystem::DescribeView(const Camera& cam, int targetWidth, int targetHeight) {
    ViewDesc v;
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.projectionMatrix();
    v.position = cam.transform().position();
    v.forward = cam.transform().forward();
    v.nearClip = cam.nearClipPlane;
    v.farClip = cam.farClipPlane;
    v.orthographic = cam.orthographic;
    v.target = cam.targetTexture.get();
    // A render texture's own size replaces the size passed in, so the scale of live frames doesn't
    // affect texture cameras.
    int tw = v.target ? v.target->width() : targetWidth, th = v.target ? v.target->height() : targetHeight;
    // The camera's rectangle is in fractions of the target. On a 1280-pixel width, x = 0.75 and
    // width = 0.25 give a view starting at pixel 960 and 320 wide.
    v.x = static_cast<int>(std::lround(cam.rect.x * tw));
    v.y = static_cast<int>(std::lround(cam.rect.y * th));
    // At least one pixel, so a tiny or empty rectangle can't produce a zero-sized view.
    v.width = std::max(1, static_cast<int>(std::lround(cam.rect.width * tw)));
    v.height = std::max(1, static_cast<int>(std::lround(cam.rect.height * th)));
    v.clear = cam.clearFlags;
    v.background = cam.backgroundColor;
    v.quality = QualitySettings::current();
    v.shadows = cam.renderShadows && v.quality.shadows;
    float reach = std::min(v.quality.shadowDistance, cam.farClipPlane);
    // The shadowed area is a sphere reaching from the camera to the shadow distance. At Medium
    // quality, 60 m gives a radius of 30 centred 30 m ahead, unless the far clip is nearer.
    v.shadowRadius = reach * 0.5f;
    v.shadowCenter = v.position + v.forward * v.shadowRadius;
    return v;
}

void RenderSystem::RecycleBatches(std::vector<DrawBatch>& batches) {
    for (DrawBatch& b : batches) {
        // clear() keeps the capacity, which is the point of saving the list; moving it out first
        // lets batches.clear() destroy only an empty shell.
        b.matrices.clear();
        spareMatrices_.push_back(std::move(b.matrices));
    }
    batches.clear();
}

void RenderSystem::CollectView(const Camera& cam, const ViewDesc& view, DrawList& out) {
    // The batches' matrix lists are kept from view to view, so a frame allocates none.
    RecycleBatches(out.opaque);
    RecycleBatches(out.transparent);
    RecycleBatches(out.casters);
    out.effects.Clear();
    // Projection times view maps from world space, so the planes can be tested directly against
    // world-space spheres.
    Frustum frustum(view.projection * view.view);
    // The quality's draw distance thins out what a perspective view shows far away; an
    // orthographic (map) view sees its whole box at one size, so only its far clip limits it.
    float limit = view.orthographic ? view.farClip : std::min(view.farClip, view.quality.drawDistance);
    SceneLighting light = CurrentLighting();
    bool shadows = view.shadows && light.sunShadows && light.sunIntensity > 0;
    Vector3 sunDir = light.sunDirection.normalized();

    // Appends an instance to the batch with the same mesh and material in the given list, or opens
    // a new batch. `batches` must be one of the three lists of `out`, because the key tells them
    // apart by address.
    auto add = [&](std::vector<DrawBatch>& batches, const MeshRenderer& r, const Matrix4x4& m, float dist) {
        uint64_t key = r.mesh->id() * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(r.sharedMaterial.get());
        // The index map serves three lists, so the key gets a list number of 0, 1 or 2; otherwise
        // a caster index could be used in the opaque list.
        key = key * 4 + (&batches == &out.opaque ? 0 : (&batches == &out.transparent ? 1 : 2));
        auto [it, fresh] = batchIndex_.try_emplace(key, batches.size());
        // The key is a hash and may collide, so the batch found is checked against the real mesh
        // and material. On a mismatch a new batch takes over the slot: a collision can cost extra
        // batches but can't mix meshes.
        if (fresh || it->second >= batches.size() || batches[it->second].mesh.get() != r.mesh.get() ||
            batches[it->second].material != r.sharedMaterial.get()) {
            it->second = batches.size();
            batches.push_back({r.mesh, r.sharedMaterial.get(), {}, dist});
            if (!spareMatrices_.empty()) {
                batches.back().matrices = std::move(spareMatrices_.back());
                spareMatrices_.pop_back();
            }
        }
        DrawBatch& b = batches[it->second];
        b.matrices.push_back(m);
        // A batch is sorted by its farthest instance.
        b.sortDistance = std::max(b.sortDistance, dist);
    };

    // Indices from the previous view point into lists that have just been emptied.
    batchIndex_.clear();
    for (MeshRenderer* r : detail::RenderRegistry::List<MeshRenderer>()) {
        if (!r || !r->enabled() || !r->mesh || !r->sharedMaterial || r->mesh->vertices.empty() || !Visible(*r, cam.cullingMask)) continue;
        const Matrix4x4& m = r->transform().localToWorldMatrix();
        // From here on the mesh is treated as a world-space sphere: its bounds' centre
        // transformed, and their radius grown by the largest scale.
        Vector3 c = m.MultiplyPoint3x4(r->mesh->bounds().center);
        float radius = r->mesh->bounds().radius() * MaxScale(m);
        float dist = Vector3::Distance(c, view.position);
        // Casters are gathered before the camera's culling, because an object out of view can
        // still throw its shadow into it. Transparent and unlit materials cast none.
        if (shadows && r->castShadows && !r->sharedMaterial->transparent && r->sharedMaterial->shading != ShadingModel::Unlit) {
            Vector3 d = c - view.shadowCenter;
            // Removing the part along the sun leaves the distance from the sun-parallel line
            // through the shadow centre. A caster is thus kept however far up that line it stands.
            // With a shadow radius of 30, an object of radius 2 counts up to 32 m to the side.
            Vector3 lateral = d - sunDir * Vector3::Dot(d, sunDir);
            if (lateral.magnitude() <= view.shadowRadius + radius) add(out.casters, *r, m, dist);
        }
        // Measures to the near side of the sphere, so a large object doesn't vanish while part of
        // it is in range: at a limit of 2500, a centre at 2510 with radius 20 is kept.
        if (dist - radius > limit || !frustum.Sees(c, radius)) {
            ++stats_.culled;
            continue;
        }
        add(r->sharedMaterial->transparent ? out.transparent : out.opaque, *r, m, dist);
    }
    // Far batches come first so that nearer ones blend over them. Sorting moves the batches and
    // makes their stored indices stale, so no mesh may be added after this.
    std::sort(out.transparent.begin(), out.transparent.end(),
              [](const DrawBatch& a, const DrawBatch& b) { return a.sortDistance > b.sortDistance; });

    // Billboards face the camera plane.
    Quaternion rot = cam.transform().rotation();
    Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (ParticleSystem* ps : detail::RenderRegistry::List<ParticleSystem>()) {
        if (!ps || !ps->enabled() || !Visible(*ps, cam.cullingMask)) continue;
        // Additive and blended quads go to separate lists, chosen once for the whole particle
        // system.
        auto& dst = ps->additive ? out.effects.additive : out.effects.blended;
        for (const Particle& p : ps->particles()) {
            float h = ps->SizeOf(p) * 0.5f;
            Color c = ps->ColorOf(p);
            const Vector3 q[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                                  p.position + right * h + up * h, p.position - right * h + up * h};
            AddQuad(dst, q, uv, c, c);
        }
    }
    for (TrailRenderer* t : detail::RenderRegistry::List<TrailRenderer>()) {
        if (!t || !t->enabled() || !Visible(*t, cam.cullingMask) || t->points().size() < 2) continue;
        std::vector<Vector3> pts;
        for (const auto& p : t->points()) pts.push_back(p.position);
        // The lower bound of one millisecond prevents a division by zero for trails with no
        // lifetime.
        float now = Time::time(), life = std::max(t->time, 1e-3f);
        // 0 is a new point and 1 one at the end of its life. With a time of 2 s, a point born 0.5
        // s ago gives 0.25, a quarter of the way from start to end width and colour.
        auto age = [&](size_t i) { return Mathf::Clamp01((now - t->points()[i].birth) / life); };
        AddRibbon(out.effects.blended, pts, view, [&](size_t i) { return Mathf::Lerp(t->startWidth, t->endWidth, age(i)); },
                  [&](size_t i) { return Color::Lerp(t->startColor, t->endColor, age(i)); });
    }
    for (LineRenderer* l : detail::RenderRegistry::List<LineRenderer>()) {
        if (!l || !l->enabled() || !Visible(*l, cam.cullingMask)) continue;
        std::vector<Vector3> pts = l->WorldPositions();
        // Number of segments, at least 1, so the fraction i / n can't divide by zero. Three points
        // give 0, 0.5 and 1. Lines with fewer than two points are dropped by AddRibbon.
        float n = static_cast<float>(std::max<size_t>(pts.size(), 2) - 1);
        AddRibbon(out.effects.blended, pts, view, [&](size_t i) { return Mathf::Lerp(l->startWidth, l->endWidth, i / n); },
                  [&](size_t i) { return Color::Lerp(l->startColor, l->endColor, i / n); });
    }
}

// On a software rasteriser a render texture (the minimap) is drawn every other live frame and
// keeps its picture in between: a map at half the frame rate looks the same, and its vertices
// cost the main thread. A new or resized texture and every capture are drawn at once.
bool RenderSystem::KeepsLastPicture(const Camera& cam, bool capture) {
    const RenderTexture* target = cam.targetTexture.get();
    if (!target || capture || !backend_->shadesOnCpu()) return false;
    // A first sighting or a changed version must be drawn, since there is no earlier picture at
    // that size to keep.
    auto [drawn, fresh] = drawnTargets_.try_emplace(target->overlayTextureId(), target->version());
    if (fresh || drawn->second != target->version()) {
        drawn->second = target->version();
        return false;
    }
    // The counter is raised once per live frame, before the camera loop, so cameras in the same
    // frame see the same parity.
    return liveFrames_ % 2 == 1;
}

void RenderSystem::DrawFrame(int width, int height, bool capture) {
    // Captures keep full detail; live frames may draw the 3D image smaller and scale it up.
    float picked = renderScale > 0 ? renderScale : backend_->shadesOnCpu() ? kSoftwareRenderScale : 1.f;
    // The clamp also limits a renderScale set by the caller. A 1280x720 screen at 0.75 gives a
    // 960x540 scene.
    float scale = capture ? 1.f : Mathf::Clamp(picked, 0.25f, 1.f);
    int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    backend_->BeginFrame(width, height, sceneWidth, sceneHeight, capture);
    // Read once, so the views of this frame share the same sun, sky and fog.
    SceneLighting lighting = CurrentLighting();
    PostSettings post;
    bool postFromCamera = false;
    if (!capture) ++liveFrames_;
    for (Camera* cam : Camera::allCameras()) {
        if (KeepsLastPicture(*cam, capture)) continue;
        ViewDesc view = DescribeView(*cam, sceneWidth, sceneHeight);
        CollectView(*cam, view, *list_);
        backend_->DrawView(view, *list_, lighting);
        ++stats_.views;
        for (const auto& b : list_->opaque) stats_.instances += static_cast<int>(b.matrices.size());
        for (const auto& b : list_->transparent) stats_.instances += static_cast<int>(b.matrices.size());
        stats_.batches += static_cast<int>(list_->opaque.size() + list_->transparent.size());
        // Effects are stored as loose vertices, four to a quad.
        stats_.effectQuads += static_cast<int>((list_->effects.blended.size() + list_->effects.additive.size()) / 4);
        // Cameras that draw into a texture add nothing to the screen's post settings.
        if (view.target) continue;
        // Effects of the screen cameras merge into one setting. Both kinds can be on together; for
        // two of the same kind, the later one's values win.
        for (PostEffect* e : cam->gameObject().GetComponents<PostEffect>()) {
            if (!e->enabled()) continue;
            if (e->kind == PostEffectKind::Vignette) {
                post.vignette = true;
                post.vignetteIntensity = e->intensity;
                post.vignetteRadius = e->radius;
            } else {
                post.stylized = true;
                post.posterizeLevels = e->posterizeLevels;
                post.outlineColor = e->outlineColor;
                post.outlineStrength = e->outlineStrength;
            }
        }
        // The post pass has one set of clip planes. The first screen camera supplies it, and one
        // tagged MainCamera replaces it even when it comes later.
        if (!postFromCamera || cam->gameObject().CompareTag("MainCamera")) {
            post.nearClip = view.nearClip;
            post.farClip = view.farClip;
            post.orthographic = view.orthographic;
            postFromCamera = true;
        }
    }
    // Composite must come before the overlay, so that overlay drawing lies on top and is not
    // touched by the post effects.
    backend_->Composite(post);
    for (OverlaySource* source : OverlayRegistry::Sources()) {
        overlay_.Clear();
        // Sources get the full frame size, not the reduced scene size.
        source->BuildOverlay(overlay_, width, height);
        if (overlay_.batches.empty()) continue;
        backend_->DrawOverlay(overlay_);
        stats_.overlayBatches += static_cast<int>(overlay_.batches.size());
    }
}

void RenderSystem::Render() {
    int w = 0, h = 0;
    backend_->ScreenSize(w, h);
    Screen::SetSize(w, h);
    // Leaves early without drawing or presenting, so stats_ still describes the last frame drawn.
    if (drawOnlyForCaptures && ScreenCapture::pendingCount() == 0) return;
    stats_ = {};
    DrawFrame(Screen::width(), Screen::height(), false);
    // Captures run through DrawFrame too and add to stats_, so the live frame's counts are saved
    // here and put back afterwards.
    RenderStats screenStats = stats_;
    backend_->Present();
    TakeCaptures(Screen::width(), Screen::height());
    stats_ = screenStats;
}

// Draws each pending request as a frame of its own. Every path ends in ScreenCapture::Finish, with
// result.ok still false unless the file was written.
void RenderSystem::TakeCaptures(int width, int height) {
    for (const auto& request : ScreenCapture::TakePending()) {
        // At 1280x720, a superSize of 2 asks for a 2560x1440 image.
        CaptureResult result{request.path, false, width * request.superSize, height * request.superSize};
        if (!backend_->drawsPixels()) {
            Debug::LogWarningf("Screenshot not taken (no graphics device): {}", request.path);
            ScreenCapture::Finish(request, result);
            continue;
        }
        // Code that reads Screen while building the overlay must see the capture's size. It is set
        // back right after the read, before any failure is handled, so no path leaves the larger
        // size behind.
        Screen::SetSize(result.width, result.height);
        DrawFrame(result.width, result.height, true);
        std::vector<uint8_t> rgba;
        int rw = 0, rh = 0;
        std::string png;
        bool read = backend_->ReadFrame(true, rgba, rw, rh);
        Screen::SetSize(width, height);
        // A frame of another size than requested counts as a failed read, so no wrongly sized
        // image is written.
        if (!read || rw != result.width || rh != result.height) {
            Debug::LogErrorf("Screenshot failed: could not read a {}x{} frame for {}", result.width, result.height, request.path);
        } else if (!ScreenCapture::EncodePng(rgba, rw, rh, png)) {
            Debug::LogErrorf("Screenshot failed: PNG encoding of {}", request.path);
        } else {
            result.ok = FileIO::WriteFileAtomically(request.path, png);
        }
        ScreenCapture::Finish(request, result);
    }
}

bool RenderSystem::ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    // The false flag asks for the screen frame; TakeCaptures passes true to read the capture it
    // has just drawn.
    return backend_->ReadFrame(false, rgba, width, height);
}

bool RenderSystem::ReadRenderTexture(const RenderTexture& texture, std::vector<uint8_t>& rgba) {
    return backend_->ReadRenderTexture(texture, rgba);
}

}  // namespace isles
