#pragma once
/// A view into the scene: perspective or orthographic, drawn to the screen or a RenderTexture,
/// in depth order, seeing the layers of its culling mask.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace isles {

/// What a camera fills its target with before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// Normalised viewport of a camera within its target (0..1, origin bottom-left).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    bool orthographic = false;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    /// Half the vertical extent in world units (orthographic).
    float orthographicSize = 5.f;
    float nearClipPlane = 0.3f;
    /// The view distance: nothing farther is drawn.
    float farClipPlane = 1000.f;
    /// Cameras draw from low depth to high.
    float depth = 0;
    /// Layers this camera sees (bit per layer).
    uint32_t cullingMask = 0xffffffffu;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    ViewportRect rect;
    /// Drawn into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Whether the sun's shadows are drawn in this view (map cameras turn it off).
    bool renderShadows = true;
    /// Asked for by components that read depth; the renderer always keeps a depth texture.
    bool depthTextureMode = false;

    /// The first active, enabled camera tagged "MainCamera", or null.
    static Camera* main();
    /// Every active, enabled camera in depth order.
    static std::vector<Camera*> allCameras();

    /// Size in pixels of what the camera draws (its target times its viewport rect).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    /// World to camera space (camera looks along +z, y up).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// Screen pixels (origin bottom-left) and depth along the view direction of a world point.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World point at screen pixel (x, y) and distance z along the view direction.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(Vector2 screen) const;
    /// Viewport (0..1) coordinates of a world point, z as in WorldToScreenPoint.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ViewPoint(Vector3 screen) const;
    int targetWidth() const;
    int targetHeight() const;
};

}  // namespace isles
