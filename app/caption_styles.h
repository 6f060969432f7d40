#pragma once

class QLabel;
class QFont;

namespace tamapick {

// How the caption of a static-text control looks: each style has a row of the style table
// (caption_styles.cpp) with its font, colours, background and alignment. The design table gives
// every static-text control its style; buttons and pictures have none.
enum class CaptionStyle { None, Headline, RemarkLine, Number, Credit };

// Gives a label the font, colours, alignment and background of its style.
void applyCaptionStyle(QLabel& label, CaptionStyle style);

// Gives a label the colours of its style again, after the desktop's palette or scheme changed.
void applyCaptionColours(QLabel& label, CaptionStyle style);

// The font of a style: the designed face where installed, else the closest installed one.
QFont captionFont(CaptionStyle style);

}  // namespace tamapick
