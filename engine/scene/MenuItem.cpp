// MenuItem: three pictures and the tap rule (begin and end inside, enabled).
#include "scene/MenuItem.h"

#include "resources/SpriteFrameCache.h"
#include "scene/EngineContext.h"
#include "scene/TableView.h"
#include "scene/TouchArea.h"

namespace engine {

namespace {
TouchDispatcher& dispatcher() { return EngineContext::current().touchDispatcher(); }
}  // namespace

RefPtr<MenuItem> MenuItem::create(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, Callback callback) {
    RefPtr<MenuItem> m(new MenuItem());
    return m->init(normal, pressed, disabled, std::move(callback)) ? m : nullptr;
}

bool MenuItem::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    Callback callback) {
    if (!Sprite::init()) return false;
    pictures_[0] = normal;
    pictures_[1] = pressed.empty() ? normal : pressed;
    pictures_[2] = disabled.empty() ? normal : disabled;
    callback_ = std::move(callback);
    show(Look::Normal);
    return true;
}

MenuItem::~MenuItem() {
    if (registered_) dispatcher().removeDelegate(this);
}

void MenuItem::show(Look look) {
    const std::string& name = pictures_[int(look)];
    if (SpriteFrame* f = SpriteFrameCache::instance().findFrame(name)) setSpriteFrame(f);
    else setImage(name);  // logs and shows the placeholder when the file is missing
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    pressed_ = false;
    show(on ? Look::Normal : Look::Disabled);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    Callback run = callback_;     // and may set another callback in its place
    run(this);
}

void MenuItem::setTouchPriority(int priority) {
    priority_ = priority;
    if (registered_) dispatcher().addTargetedDelegate(this, priority_, true);
}

bool MenuItem::hits(const Touch* touch) const {
    // In a row of a list, only the part inside the list's view can be touched.
    TableView* table = enclosingTable();
    const bool onIt = TouchArea::of(this) ? isRunning() && TouchArea::holds(this, touch->location)
                                          : hitTest(touch->location);
    return onIt && (!table || table->viewContains(touch->location));
}

TableView* MenuItem::enclosingTable() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* table = dynamic_cast<TableView*>(n)) return table;
    return nullptr;
}

bool MenuItem::onTouchBegan(Touch* touch) {
    if (!enabled_ || !hits(touch)) return false;
    pressed_ = true;
    show(Look::Pressed);
    return true;
}

void MenuItem::onTouchMoved(Touch* touch) {
    if (!enabled_) return;
    // A drag that starts on a row's button scrolls the list: the list takes the touch.
    if (TableView* table = enclosingTable(); table && table->takeOverDrag(this, touch)) {
        pressed_ = false;
        show(Look::Normal);
        return;
    }
    bool inside = hits(touch);
    if (inside != pressed_) show(inside ? Look::Pressed : Look::Normal);
    pressed_ = inside;
}

void MenuItem::onTouchEnded(Touch* touch) {
    bool wasPressed = pressed_;
    pressed_ = false;
    if (!enabled_) return;
    show(Look::Normal);
    if (wasPressed && hits(touch)) activate();
}

void MenuItem::onTouchCancelled(Touch*) {
    pressed_ = false;
    if (enabled_) show(Look::Normal);
}

void MenuItem::syncRegistration() {
    if (isRunning() == registered_) return;
    if (isRunning()) dispatcher().addTargetedDelegate(this, priority_, true);
    else dispatcher().removeDelegate(this);
    registered_ = isRunning();
}

void MenuItem::onEnter() {
    Sprite::onEnter();
    syncRegistration();
}

void MenuItem::onExit() {
    Sprite::onExit();
    syncRegistration();
}

}  // namespace engine
