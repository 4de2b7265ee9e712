// Turn-off tiles. The shuffle uses its own generator (splitmix64 and a Fisher-Yates pass) because the
// standard distributions differ between library implementations, and the order must not.
#include "engine/transitions/TransitionTurnOffTiles.h"

#include "engine/transitions/TransitionMath.h"

#include <cmath>
#include <numeric>

namespace engine {

namespace {
// Uncovers the new picture by leaving out more and more tiles of the old one. compose shuffles the
// tile indices from the seed, keeps them in order_ for later frames, and treats the first part of
// that list as switched off. setSeed empties the list, so the next frame shuffles anew.
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
} // namespace

void TransitionTurnOffTiles::setSeed(uint64_t seed) {
    seed_ = seed;
    order_.clear();
}

std::vector<int> TransitionTurnOffTiles::turnOffOrder(int count) const {
    std::vector<int> order(size_t(std::max(0, count)));
    std::iota(order.begin(), order.end(), 0);
    uint64_t state = seed_;
    // With i = 5, j lies in 0 to 4 and trades places with index 4; counts of 0 and 1 skip the
    // loop.
    for (size_t i = order.size(); i > 1; --i) {
        size_t j = size_t(splitmix64(state) % i);
        std::swap(order[i - 1], order[j]);
    }
    return order;
}

void TransitionTurnOffTiles::compose(Renderer& r, float p) {
    transition_math::TileGrid grid(imageSize(), COLUMNS);
    const int count = grid.count();
    if (int(order_.size()) != count) order_ = turnOffOrder(count);
    // With 96 tiles, p = 0.25 switches off 24 and p = 1 all of them.
    int off = std::clamp(int(std::floor(p * float(count))), 0, count);
    std::vector<bool> dark(size_t(count), false);
    for (int k = 0; k < off; ++k)
        dark[size_t(order_[size_t(k)])] = true;
    drawImage(r, inImage());
    for (int j = 0; j < grid.rows; ++j)
        for (int i = 0; i < grid.cols; ++i) {
            if (dark[size_t(j * grid.cols + i)]) continue;
            Rect t = grid.tile(i, j);
            drawImage(r, outImage(), t, AffineTransform::translation(t.origin.x, t.origin.y));
        }
}

} // namespace engine
