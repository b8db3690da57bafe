/*
 * Puts a material drop on the battle field as a bobbing icon over a turning glow, and takes it off
 * again. initMaterial does all the work of a drop in one call: it builds the pictures, adds one to
 * the saved stock and joins the scene. removeMaterial only undoes the display, leaving the stock
 * alone.
 */
#include "battle/Material.h"

#include <algorithm>

#include "data/GameData.h"
#include "battle/GameScene.h"
#include "widgets/Picture.h"
#include "actions/Actions.h"
#include "base/Log.h"

using namespace engine;

RefPtr<Material> Material::create() { return RefPtr<Material>(new Material()); }

const char* Material::iconName(int kind) {
    static constexpr const char* kIcons[5] = {"Check/Sh_huoyao2.png", "Check/Sh_jingtie2.png",
                                              "Check/Sh_kuangshi2.png", "Check/Sh_mutou2.png",
                                              "Check/Sh_tuzhi2.png"};
    return kIcons[std::clamp(kind, 1, 5) - 1];
}

void Material::initMaterial(GameScene* owner, int materialKind, Vec2 at) {
    scene = owner;
    if (materialKind < 1 || materialKind > 5) log("Error! material kind %d (kinds 1 ... 5)", materialKind);
    // A kind out of range is logged but still dropped as the nearest valid one (7 becomes 5),
    // which keeps the stock index below within 0 to 4.
    kind = std::clamp(materialKind, 1, 5);
    point = at;
    const float s = scene->mapScale();
    icon = Sprite::createWithSpriteFrameName(iconName(kind));
    icon->setPosition(point);
    icon->setScale(0.5f * s);
    addChild(icon.get(), 0);
    Picture::button(icon.get());
    // It bobs: a little hop and a shake every few seconds.
    const Vec2 up = point + Vec2{0, 3 * s};
    // Every move goes to a fixed point and the last one returns to the start, so the icon does not
    // drift; one round takes 3.3 s.
    icon->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.7f), MoveTo::create(0.1f, up), MoveTo::create(0.1f, up + Vec2{-7.5f * s, 0}),
         MoveTo::create(0.2f, up + Vec2{7.5f * s, 0}), MoveTo::create(0.1f, up), MoveTo::create(0.1f, point),
         DelayTime::create(2)})).get());

    // The stock is credited now; picking the drop up later is only a gesture.
    GameData* data = GameData::sharedDate();
    data->Material[kind - 1] += 1;
    data->saveData();

    scene->addChild(this, 5);
    RefPtr<Sprite> glow = Sprite::create("Game/Ga_cailiao.png");
    glow->setPosition(point);
    glow->setScale(0.47f * s);
    glow->setOpacity(220);
    glow->runAction(RepeatForever::create(RotateTo::create(30, 720)).get());
    addChild(glow.get(), -1);

    if (!data->MaterialNovice && !scene->battleOver()) scene->hintDue(6);
}

void Material::removeMaterial(float) {
    // The list and the parent both let go of the drop here; this reference keeps it alive until
    // the function returns.
    RefPtr<Material> hold(this);
    std::erase_if(scene->materials, [this](const RefPtr<Material>& m) { return m.get() == this; });
    removeFromParent();
}
