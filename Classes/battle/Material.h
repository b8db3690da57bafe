// Material: one material drop lying on the battle field. The stock is credited when it is
// dropped; picking it up only takes it off the field. It owns its pictures; `scene` is not
// owned (the battle's `materials` list owns the drop).
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class GameScene;

class Material : public engine::Node {
public:
    static engine::RefPtr<Material> create();

    engine::RefPtr<engine::Sprite> icon;  // its bounding box is the tap area
    GameScene* scene = nullptr;
    engine::Vec2 point;
    int32_t kind = 1;  // 1 ... 5

    void initMaterial(GameScene* scene, int kind, engine::Vec2 at);
    void removeMaterial(float dt);

    // The icon of material kind 1 ... 5 ("Check/Sh_huoyao2.png" ...).
    static const char* iconName(int kind);

protected:
    Material() = default;
};
