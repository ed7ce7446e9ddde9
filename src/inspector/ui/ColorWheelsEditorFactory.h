#pragma once

#include "base/EditorBinding.h"
#include "model/VideoColorWheels.h"

#include <functional>

class QWidget;

using ColorWheelsEditorFactory = std::function<QWidget*(EditorBinding<VideoColorWheels>, std::function<void()> autoWhiteBalance, bool isAnalyzing, QWidget* parent)>;
