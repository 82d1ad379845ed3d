#pragma once
// A polyline drawn as a flat strip that faces the camera, its width and colour blended from the
// start to the end. With loop set, the last point joins the first.

#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

class LineRenderer final : public Renderer {
public:
    LineRenderer();
    ~LineRenderer() override;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    void positionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return _positions; }

    float startWidth() const { return _startWidth; }
    void startWidth(float w) { _startWidth = w; }
    float endWidth() const { return _endWidth; }
    void endWidth(float w) { _endWidth = w; }
    float widthMultiplier() const { return _widthMultiplier; }
    void widthMultiplier(float m) { _widthMultiplier = m; }
    Color startColor() const { return _startColor; }
    void startColor(Color c) { _startColor = c; }
    Color endColor() const { return _endColor; }
    void endColor(Color c) { _endColor = c; }
    bool loop() const { return _loop; }
    void loop(bool v) { _loop = v; }
    // Positions are world positions (true) or local to the object.
    bool useWorldSpace() const { return _useWorldSpace; }
    void useWorldSpace(bool v) { _useWorldSpace = v; }

    Bounds bounds() const override;
    Mesh* PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) override;

    static void RegisterFields(TypeBuilder<LineRenderer>& t);

private:
    std::vector<Vector3> _positions;
    float _startWidth = 1;
    float _endWidth = 1;
    float _widthMultiplier = 1;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    bool _loop = false;
    bool _useWorldSpace = true;
    std::unique_ptr<Mesh> _strip;
};

}  // namespace platform
