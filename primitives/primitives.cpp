#include "primitives/primitives.h"

#include <cmath>
#include <string>

namespace tamapick {

namespace {

// `value` rounded to single precision. On 32-bit x86 the float arithmetic runs on the x87 unit,
// whose registers are 80 bits wide, and GCC 12 (Debian 12's) keeps a product or a sum of C++
// floats there unrounded, whatever its declared type; a store to memory rounds it. Elsewhere it
// changes nothing.
float roundedToFloat(float value) {
    const volatile float stored = value;
    return stored;
}

}  // namespace

std::int16_t RandomBetween(Runtime& runtime, std::int16_t lowerbound, std::int16_t upperbound) {
    const float r = runtime.nextRandom();
    const int span = upperbound - lowerbound + 1;
    // Two roundings in single precision, the product and then the sum, and then the floor (never
    // rounding to nearest): r = 0 gives lowerbound and the largest r below 1 gives upperbound.
    // Computed in double or extended precision, or fused into one multiply-add (the build turns
    // contraction off), some values of r would give the number below.
    const float product = roundedToFloat(static_cast<float>(span) * r);
    const float scaled = roundedToFloat(product + static_cast<float>(lowerbound));
    return static_cast<std::int16_t>(std::floor(scaled));
}

void PauseSeconds(Runtime& runtime, double seconds) {
    const double deadline = runtime.now() + seconds;
    for (;;) {
        if (runtime.closing()) {
            throw WindowClosed{};
        }
        if (runtime.now() >= deadline) {
            return;
        }
        runtime.processPendingEvents(deadline);
    }
}

void ShowNumber(Runtime& runtime, Label label, std::int16_t n) { runtime.setCaption(label, std::to_string(n)); }

}  // namespace tamapick
