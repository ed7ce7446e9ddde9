#pragma once

#include "base/EditorBinding.h"

#include <QString>

class QWidget;

// The font field of the caption sheets: "Font" and an editable list of the registered fonts. A font
// chosen or typed is written when it differs from the bound one.
QWidget* captionFontField(EditorBinding<QString> font, QWidget* parent);
// Shows the font again in a field made above, without writing it.
void syncCaptionFontField(QWidget* field, const QString& font);
