/*
 * Finds the scene's cameras and converts points between world, viewport and screen. Cameras enter
 * the render registry on enable and leave it on disable, and main and allCameras search that
 * registry. Pixel size comes from the target and the viewport rect; the aspect ratio drawn from it
 * feeds both the projection and the point conversions. ViewPoint undoes the viewport mapping for
 * ScreenToWorldPoint, on which ScreenPointToRay builds.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace isles {

Camera* Camera::main() {
    for (Camera* c : detail::RenderRegistry::List<Camera>())
        if (c && c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : detail::RenderRegistry::List<Camera>())
        if (c && c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
// At least one pixel, so aspect never divides by zero: 1280 * 0.5 gives 640, a zero-width rect
// gives 1.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(targetWidth() * rect.width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(targetHeight() * rect.height))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The scale is fixed at one so that a scaled object does not stretch its camera's view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps the planes apart and in order: near 0.3 with far 0.1 gives far 0.301.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    return orthographic ? Matrix4x4::Orthographic(orthographicSize, aspect(), n, f)
                        : Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    // Half the view's height at the point's depth: 60 degrees at z = 10 gives about 5.77. Behind a
    // perspective camera z is negative and x and y come out mirrored, so check z first.
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Deg2Rad * 0.5f) * view.z;
    float halfW = halfH * aspect();
    float nx = Mathf::SafeDivide(view.x, halfW), ny = Mathf::SafeDivide(view.y, halfH);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    float x0 = rect.x * targetWidth(), y0 = rect.y * targetHeight();
    return {x0 + v.x * pixelWidth(), y0 + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewPoint(Vector3 screen) const {
    float x0 = rect.x * targetWidth(), y0 = rect.y * targetHeight();
    float nx = Mathf::SafeDivide(screen.x - x0, static_cast<float>(pixelWidth())) * 2 - 1;
    float ny = Mathf::SafeDivide(screen.y - y0, static_cast<float>(pixelHeight())) * 2 - 1;
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Deg2Rad * 0.5f) * screen.z;
    return {nx * halfH * aspect(), ny * halfH, screen.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return transform().position() + transform().rotation() * ViewPoint(screen);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 start = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // Perspective rays spread from the camera's position; orthographic ones all run parallel to
    // its forward.
    Vector3 dir = orthographic ? transform().forward() : start - transform().position();
    return {start, dir};
}

void Camera::OnEnable() { detail::RenderRegistry::Add(this); }
void Camera::OnDisable() { detail::RenderRegistry::Remove(this); }

}  // namespace isles
