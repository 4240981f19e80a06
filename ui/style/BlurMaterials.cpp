#include "BlurMaterials.h"

#include <QDebug>

#include <array>

namespace {
// Radii in logical pixels, as the blur effect takes them; the thicker the material, the more
// it hides of what lies behind.
const std::array<BlurMaterial, 3> materials = {{
    {BlurMaterials::SystemUltraThinMaterial, 24, QColor(255, 255, 255, 90)},
    {BlurMaterials::SystemThinMaterial, 30, QColor(255, 255, 255, 140)},
    {BlurMaterials::SystemThickMaterial, 40, QColor(255, 255, 255, 200)},
}};
} // namespace

std::optional<BlurMaterial> blurMaterial(int style)
{
    for (const BlurMaterial &material : materials)
        if (material.style == style)
            return material;
    return std::nullopt;
}

qreal BlurMaterials::radius(int style) const
{
    const std::optional<BlurMaterial> material = blurMaterial(style);
    if (!material)
        qWarning() << "BlurMaterials: no material for style" << style;
    return material ? material->radius : 0;
}

QColor BlurMaterials::wash(int style) const
{
    const std::optional<BlurMaterial> material = blurMaterial(style);
    return material ? material->wash : QColor(Qt::transparent);
}
