/*
 * Declares a widget that edits a text fill through two bindings: one for a colour string, the
 * other for an optional gradient. Both bindings are kept as members beside the child widgets, so
 * sync() can read the values again at any time. The accessors hand out the child widgets' raw
 * pointers as they stand.
 */
#pragma once

#include "model/VideoTextGradient.h"

#include "base/EditorBinding.h"

#include "captions/ui/CaptionColorSwatch.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

// The fill of a title's text: one colour, or with "Gradient fill" two colours and a direction.
class CreatorTextFillEditor final : public QWidget {
    Q_OBJECT
public:
    CreatorTextFillEditor(EditorBinding<QString> color, EditorBinding<std::optional<VideoTextGradient>> gradient,
                          QWidget* parent = nullptr);

    // Shows the bound values again.
    void sync();
    void setPicker(const CaptionColorSwatch::Picker& picker);

    QCheckBox* gradientToggle() const { return m_toggle; }
    CaptionColorSwatch* textColor() const { return m_text; }
    CaptionColorSwatch* firstColor() const { return m_first; }
    CaptionColorSwatch* secondColor() const { return m_second; }
    QComboBox* direction() const { return m_direction; }

private:
    // Takes the edit as a function on a gradient reference, so a caller can change one field
    // without building a whole gradient.
    void editGradient(const std::function<void(VideoTextGradient&)>& change);

    EditorBinding<QString> m_color;
    EditorBinding<std::optional<VideoTextGradient>> m_gradient;
    QCheckBox* m_toggle = nullptr;
    QWidget* m_solid = nullptr;
    QWidget* m_twoColour = nullptr;
    CaptionColorSwatch* m_text = nullptr;
    CaptionColorSwatch* m_first = nullptr;
    CaptionColorSwatch* m_second = nullptr;
    QComboBox* m_direction = nullptr;
};
