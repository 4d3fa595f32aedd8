#pragma once
#include "engine/core/component.h"

namespace engine {

// A scene's camera. The game's screens are flat UI drawn by their canvases, so both projections
// draw the same picture; the setting is kept for the components that switch it.
class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };

    Projection projection() const { return m_projection; }
    void SetProjection(Projection projection) { m_projection = projection; }
    bool orthographic() const { return m_projection == Projection::Orthographic; }
    void SetOrthographic(bool orthographic) { m_projection = orthographic ? Projection::Orthographic : Projection::Perspective; }

private:
    Projection m_projection = Projection::Orthographic;
};

}  // namespace engine
