// Label: asks the installed rasterizer for the text's pixels, or, headless, only measures.
#include "scene/Label.h"

#include "base/Log.h"

namespace engine {

namespace {

std::shared_ptr<TextRasterizer>& installed() {
    static std::shared_ptr<TextRasterizer> r;
    return r;
}

Label*& firstLive() {
    static Label* first = nullptr;
    return first;
}

// The estimate used without a rasterizer: an average glyph is about 0.6 em wide.
constexpr float kGlyphWidthEm = 0.6f;

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float size) {
    RefPtr<Label> l(new Label());
    return l->init(text, fontName, size) ? l : nullptr;
}

Label::~Label() {
    if (previousLive_) previousLive_->nextLive_ = nextLive_;
    else if (firstLive() == this) firstLive() = nextLive_;
    if (nextLive_) nextLive_->previousLive_ = previousLive_;
}

bool Label::init(const std::string& text, const std::string& fontName, float size) {
    if (!Sprite::init()) return false;
    if (firstLive() != this && !previousLive_) {
        nextLive_ = firstLive();
        if (nextLive_) nextLive_->previousLive_ = this;
        firstLive() = this;
    }
    text_ = text;
    font_ = fontName;
    size_ = size > 0 ? size : 1;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setRasterizer(std::shared_ptr<TextRasterizer> r) { installed() = std::move(r); }
TextRasterizer* Label::rasterizer() { return installed().get(); }

void Label::redrawAll() {
    for (Label* l = firstLive(); l; l = l->nextLive_) l->render();
}

void Label::render() {
    Size estimate(kGlyphWidthEm * size_ * float(codePoints(text_)), size_);
    TextRasterizer* r = rasterizer();
    if (r && !text_.empty()) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (r->rasterize(text_, font_, size_, w, h, rgba) && w > 0 && h > 0 &&
            rgba.size() == size_t(w) * size_t(h) * 4) {
            RefPtr<Texture2D> t = Texture2D::createFromRGBA(w, h, std::move(rgba));
            // The text is drawn again when a lost GL context needs the pixels back.
            t->setPixelSource([r = installed(), text = text_, font = font_, size = size_](
                                  int& w, int& h, std::vector<uint8_t>& rgba) {
                return r->rasterize(text, font, size, w, h, rgba);
            });
            setTexture(t.get());
            return;
        }
        log("Label: could not draw \"%s\" in font \"%s\" size %g; measuring only", text_.c_str(),
            font_.c_str(), double(size_));
    }
    // Nothing to draw. A label that showed text before gets a clear pixel instead, so that
    // the old text does not stay on screen.
    if (texture()) setTexture(Texture2D::createFromRGBA(1, 1, std::vector<uint8_t>(4, 0)).get());
    setContentSize(estimate);
}

}  // namespace engine
