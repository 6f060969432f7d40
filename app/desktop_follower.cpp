#include "app/desktop_follower.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "app/caption_fit.h"
#include "app/caption_styles.h"
#include "app/window_controls.h"
#include "app/window_fonts.h"

namespace tamapick {

namespace {

// The space a button leaves for its caption: what its style draws the text in, less the margin
// the style keeps around the text, so the ink never meets the button's frame.
CaptionSpace captionSpaceOf(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    const QStyle* style = button.style();
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // The style asks for this margin around a caption when it sizes a button for it.
    const qreal margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button) / 2.0;
    const QRectF space = QRectF(contents).adjusted(margin, margin, -margin, -margin);
    return {space, Qt::AlignCenter, space};
}

// The space of a one-line label: its box, with the ink clear of the edges that would cut it.
CaptionSpace captionSpaceOf(const QLabel& label) {
    const QRectF box = label.contentsRect();
    // The line starts at the left and top edges (a left- and top-aligned label), where a glyph
    // may touch the box; it is cut where it runs out, on the right and at the bottom, so those
    // edges must stay clear of ink.
    return {box, label.alignment(), box.adjusted(0, 0, -1, -1)};
}

// `font` where every one of `texts` fits its space, else the same face at the largest pixel size
// at which they all do.
QFont fittingFont(const QFont& font, const std::vector<QString>& texts, std::span<const CaptionSpace> spaces) {
    const auto at = [&font](std::optional<int> pixelSize) {
        QFont sized = font;
        if (pixelSize) sized.setPixelSize(*pixelSize);
        return sized;
    };
    const MeasureCaptions measure = [&](std::optional<int> pixelSize) {
        const QFontMetricsF metrics(at(pixelSize));
        std::vector<CaptionExtent> extents;
        for (const QString& text : texts)
            extents.push_back(
                {metrics.horizontalAdvance(text), metrics.height(), metrics.ascent(), metrics.tightBoundingRect(text)});
        return extents;
    };
    return at(fittingPixelSize(spaces, QFontInfo(font).pixelSize(), measure));
}

// Gives the four buttons one font, and the credit line one, each the desktop's `font` or the
// largest size of it their captions fit in. The window and its controls keep their sizes.
void fitCaptionsToTheirBoxes(const WindowControls& controls, const QFont& font) {
    const std::vector<QPushButton*> buttons = controls.buttons();
    std::vector<QString> buttonTexts;
    std::vector<CaptionSpace> buttonSpaces;
    // The space a style leaves depends on the font only through the style, so it is measured
    // with the desktop's font in place.
    for (QPushButton* button : buttons) {
        button->setFont(font);
        buttonTexts.push_back(button->text());
        buttonSpaces.push_back(captionSpaceOf(*button));
    }
    // One size for the row of buttons, so they read as a set.
    const QFont buttonFont = fittingFont(font, buttonTexts, buttonSpaces);
    for (QPushButton* button : buttons) button->setFont(buttonFont);
    if (QLabel* credit = controls.creditLine()) {
        const CaptionSpace line = captionSpaceOf(*credit);
        credit->setFont(fittingFont(font, {credit->text()}, std::span(&line, 1)));
    }
}

}  // namespace

DesktopFollower::DesktopFollower(QWidget& window, const WindowControls& controls)
    : window_(window), controls_(controls) {
    followFonts();
    window.installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // From Qt 6.5 the desktop reports its scheme; before that a change of scheme arrives as a
    // change of palette.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this] { followColours(); });
#endif
}

bool DesktopFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    switch (event->type()) {
        case QEvent::ApplicationFontChange:
            followFonts();
            break;
        case QEvent::ApplicationPaletteChange:
            followColours();
            break;
        case QEvent::StyleChange:  // a style brings its own margins, and may bring a palette
        case QEvent::ThemeChange:
            followFonts();
            followColours();
            break;
        case QEvent::Show:
            watchScreens();
            break;
        default:
            break;
    }
    return false;
}

void DesktopFollower::followFonts() {
    const QFont desktop = windowDefaultFont();
    window_.setFont(desktop);
    fitCaptionsToTheirBoxes(controls_, desktop);
}

void DesktopFollower::followColours() {
    for (const WindowControls::StyledLabel& styled : controls_.styledLabels())
        applyCaptionColours(*styled.label, styled.style);
}

// A font given in points takes more or fewer pixels on a screen of another dots per inch.
void DesktopFollower::watchScreens() {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr || watchedWindow_ == handle) return;
    watchedWindow_ = handle;
    connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
        watchDotsPerInch(screen);
        followFonts();
    });
    watchDotsPerInch(handle->screen());
}

void DesktopFollower::watchDotsPerInch(QScreen* screen) {
    disconnect(dotsPerInch_);
    if (screen != nullptr)
        dotsPerInch_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { followFonts(); });
}

}  // namespace tamapick
