#pragma once

#include "model/VideoColorWheels.h"

#include "base/EditorBinding.h"

#include <functional>

class QWidget;

// Makes the editor of a colour-wheels slot inside `parent`: the slot's wheels through the binding,
// the automatic white balance action (empty when the rack's owner offers none) and whether that
// slot is being analysed.
using ColorWheelsEditorFactory = std::function<QWidget*(EditorBinding<VideoColorWheels>,
                                                        std::function<void()> autoWhiteBalance, bool isAnalyzing,
                                                        QWidget* parent)>;
