#pragma once

#include <QRectF>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tamapick {

// The rule that keeps the captions drawn in the desktop's font (the buttons, the credit line)
// inside their designed boxes: the window never grows, so a caption too large for its box is
// drawn smaller. The rule works on measures alone; the window measures its captions in the
// desktop's font and applies the size chosen (desktop_follower.h).

// Where a caption is drawn: the space its line may take (a button's text space, a label's box),
// how it is aligned there, and the part of the space its ink must stay inside.
struct CaptionSpace {
    QRectF line;
    Qt::Alignment alignment;
    QRectF ink;
};

// What a caption takes in one font: the advance of its line, the font's line height and ascent,
// and the tight bounds of its ink with the start of the line at the origin of the baseline. An
// empty caption has neither advance nor ink.
struct CaptionExtent {
    qreal advance;
    qreal lineHeight;
    qreal ascent;
    QRectF ink;
};

// Whether the caption fits its space: its line, as wide as its advance and as high as the font's
// line, within the line's space, and its ink, placed as a left- or top-aligned label or a centred
// button places it, within the ink bounds. An empty caption always fits.
bool captionFits(const CaptionExtent& caption, const CaptionSpace& space);

// How a set of captions measures in the desktop's face, one extent per caption in the order of
// their spaces: in the desktop's font as it is given (no pixel size), or at a pixel size.
using MeasureCaptions = std::function<std::vector<CaptionExtent>(std::optional<int> pixelSize)>;

// Below this a caption is no longer read; a desktop font that needs less gets this.
inline constexpr int kSmallestCaptionPixels = 6;

// The size at which a set of captions is shown, all in one font: none when each fits its space in
// the desktop's font as it is, else the largest pixel size below the desktop's (`desktopPixels`)
// at which they all do, or kSmallestCaptionPixels if none does.
std::optional<int> fittingPixelSize(std::span<const CaptionSpace> spaces, int desktopPixels,
                                    const MeasureCaptions& measure);

}  // namespace tamapick
