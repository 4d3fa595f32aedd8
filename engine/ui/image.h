#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/ui/color.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Linear fills grow from this edge; a radial fill starts from this direction.
enum class FillOrigin { Left, Right, Top, Bottom };
enum class FillDirection { Clockwise, CounterClockwise };

// A coloured shape: the app draws the sprite name as an emoji glyph or a simple shape
// ("rounded", "circle"; empty is a plain rectangle), tinted by the colour and cut to the fill.
class Image : public Component {
public:
    Image() = default;
    explicit Image(Color color, std::string sprite = {}) : m_color(color), m_sprite(std::move(sprite)) {}

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    const std::string& sprite() const { return m_sprite; }
    void SetSprite(std::string sprite) { m_sprite = std::move(sprite); }
    // A picture file in the data folder, drawn in place of the sprite; one that cannot be read
    // draws as a plain placeholder in the image's colour. Empty: none.
    const std::string& picture() const { return m_picture; }
    void SetPicture(std::string file) { m_picture = std::move(file); }

    // 0..1; 1 shows the whole image.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    FillOrigin fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    FillDirection fillDirection() const { return m_fillDirection; }
    void SetFillDirection(FillDirection direction) { m_fillDirection = direction; }

    // Whether it catches clicks (and so hides what is under it from clicks).
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    float cornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(float radius) { m_cornerRadius = radius; }

private:
    Color m_color;
    std::string m_sprite;
    std::string m_picture;
    float m_fillAmount = 1.0f;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    FillDirection m_fillDirection = FillDirection::Clockwise;
    bool m_raycastTarget = true;
    float m_cornerRadius = 0.0f;
};

}  // namespace engine
