// Bunnymark peer: SFML 2.5 in an X window, drawn the two ways its users do it.
//   --mode sprite   one sf::Sprite draw call per bunny
//   --mode batched  every bunny in one sf::VertexArray of quads, one draw call
//   --mode batched-linear  the same with a smooth (bilinear) texture, the filtering our
//                   renderer always uses; SFML's default is nearest
#include <SFML/Graphics.hpp>

#include <chrono>
#include <cstdlib>

#include "Bunnies.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sprite i belongs to bunny i, so there must be one for every bunny. Window y grows downwards,
// hence the flip: at height 800 a bunny at y 100 is drawn at 700.
void drawSprites(sf::RenderWindow& window, std::vector<sf::Sprite>& sprites,
                 const bunnymark::Field& field) {
    const auto& bunnies = field.bunnies();
    for (size_t i = 0; i < bunnies.size(); ++i) {
        sprites[i].setPosition(bunnies[i].x, field.height() - bunnies[i].y);
        window.draw(sprites[i]);
    }
}

// Rewrites all four corners of each bunny's quad on the CPU, then submits them together. The array
// must already hold four vertices per bunny, since nothing here resizes it.
void drawBatched(sf::RenderWindow& window, sf::VertexArray& quads, const sf::Texture& atlas,
                 const bunnymark::Field& field) {
    const float hw = bunnymark::kBunnyWidth / 2.0f, hh = bunnymark::kBunnyHeight / 2.0f;
    const auto& bunnies = field.bunnies();
    for (size_t i = 0; i < bunnies.size(); ++i) {
        const float x = bunnies[i].x, y = field.height() - bunnies[i].y;
        // Texture coordinates are in pixels, SFML's default, so kind 2 starts two bunny widths
        // into the atlas row.
        const float u = float(bunnies[i].kind * bunnymark::kBunnyWidth);
        sf::Vertex* q = &quads[i * 4];
        q[0] = {{x - hw, y - hh}, {u, 0}};
        q[1] = {{x + hw, y - hh}, {u + bunnymark::kBunnyWidth, 0}};
        q[2] = {{x + hw, y + hh}, {u + bunnymark::kBunnyWidth, float(bunnymark::kBunnyHeight)}};
        q[3] = {{x - hw, y + hh}, {u, float(bunnymark::kBunnyHeight)}};
    }
    // A vertex array has no texture of its own; without the atlas in the states the quads would
    // come out plain white.
    window.draw(quads, sf::RenderStates(&atlas));
}

}  // namespace

int main(int argc, char** argv) {
    const bunnymark::Args args = bunnymark::parseArgs(argc, argv, "sprite");
    const bool linear = args.mode == "batched-linear";
    const bool batched = args.mode == "batched" || linear;
    sf::RenderWindow window(sf::VideoMode(1136, 800), "bunnymark sfml", sf::Style::Titlebar);
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(0);

    sf::Image image;
    image.create(bunnymark::kAtlasWidth, bunnymark::kAtlasHeight, bunnymark::atlasPixels().data());
    sf::Texture atlas;
    atlas.loadFromImage(image);
    atlas.setSmooth(linear);

    bunnymark::Field field(args.n, 1136, 800);
    std::vector<sf::Sprite> sprites;
    // Sprites keep a pointer to the atlas, so it must outlive them and stay put.
    for (const auto& b : field.bunnies()) {
        sprites.emplace_back(atlas, sf::IntRect(b.kind * bunnymark::kBunnyWidth, 0,
                                                bunnymark::kBunnyWidth, bunnymark::kBunnyHeight));
        // Centres the sprite on its position, matching the half-size offsets of drawBatched().
        sprites.back().setOrigin(bunnymark::kBunnyWidth / 2.0f, bunnymark::kBunnyHeight / 2.0f);
    }
    sf::VertexArray quads(sf::Quads, size_t(args.n) * 4);

    int frames = 0;
    Clock::time_point start;
    for (;;) {
        // The clock starts before frame number warmup is simulated: with 60 warm-up frames,
        // indices 0 to 59 go untimed and 60 is the first timed.
        if (frames == args.warmup) start = Clock::now();
        sf::Event event;
        while (window.pollEvent(event)) {}
        field.step();
        window.clear(sf::Color(24, 32, 48));
        if (batched) drawBatched(window, quads, atlas, field);
        else drawSprites(window, sprites, field);
        // Taken before display(), because the back buffer's contents are undefined after a swap.
        if (frames == args.warmup && std::getenv("BUNNYMARK_SHOT")) {
            sf::Texture shot;
            shot.create(window.getSize().x, window.getSize().y);
            shot.update(window);
            shot.copyToImage().saveToFile(std::getenv("BUNNYMARK_SHOT"));
        }
        window.display();
        ++frames;
        if (frames > args.warmup) {
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            // Both conditions must hold, so a slow run goes past its seconds until it has enough
            // frames.
            if (s >= args.seconds && frames - args.warmup >= args.minFrames) {
                bunnymark::report(linear ? "sfml-batched-linear" : batched ? "sfml-batched" : "sfml-sprite", args,
                                  frames - args.warmup, s);
                return 0;
            }
        }
    }
}
