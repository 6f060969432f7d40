#include "app/caption_fit.h"

#include <algorithm>
#include <cmath>

namespace tamapick {

namespace {

bool allFit(const std::vector<CaptionExtent>& captions, std::span<const CaptionSpace> spaces) {
    for (std::size_t i = 0; i < spaces.size(); ++i) {
        if (!captionFits(captions.at(i), spaces[i])) return false;
    }
    return true;
}

// How much smaller the font must be: the tightest ratio of space to need. Starting the search
// near it spares loading a face at every size in between.
qreal shrinkFactor(const std::vector<CaptionExtent>& captions, std::span<const CaptionSpace> spaces) {
    qreal factor = 1;
    for (std::size_t i = 0; i < spaces.size(); ++i) {
        const CaptionExtent& caption = captions.at(i);
        if (caption.advance > 0) factor = std::min(factor, spaces[i].line.width() / caption.advance);
        factor = std::min(factor, spaces[i].line.height() / caption.lineHeight);
    }
    return factor;
}

}  // namespace

bool captionFits(const CaptionExtent& caption, const CaptionSpace& space) {
    if (caption.advance <= 0 && caption.ink.isEmpty()) return true;
    if (caption.advance > space.line.width() || caption.lineHeight > space.line.height()) return false;
    const qreal left =
        (space.alignment & Qt::AlignLeft) ? space.line.left() : space.line.center().x() - caption.advance / 2;
    const qreal top =
        (space.alignment & Qt::AlignTop) ? space.line.top() : space.line.center().y() - caption.lineHeight / 2;
    return space.ink.contains(caption.ink.translated(left, top + caption.ascent));
}

std::optional<int> fittingPixelSize(std::span<const CaptionSpace> spaces, int desktopPixels,
                                    const MeasureCaptions& measure) {
    const std::vector<CaptionExtent> asGiven = measure(std::nullopt);
    if (allFit(asGiven, spaces)) return std::nullopt;
    // Text does not shrink quite in proportion (hinting rounds the advances), so the search
    // starts a pixel above the proportional guess.
    const int guess = int(std::floor(desktopPixels * shrinkFactor(asGiven, spaces))) + 1;
    for (int pixels = std::max(kSmallestCaptionPixels, std::min(desktopPixels - 1, guess));
         pixels > kSmallestCaptionPixels; --pixels) {
        if (allFit(measure(pixels), spaces)) return pixels;
    }
    return kSmallestCaptionPixels;
}

}  // namespace tamapick
