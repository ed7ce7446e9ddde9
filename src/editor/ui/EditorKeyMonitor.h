#pragma once

#include "timeline/ui/EditorToolKeys.h"

#include <functional>

class QObject;
class QWidget;

// What the editor's keys reach: undo or redo, split, retime, transport, delete (true when the key
// press was used) and the tool keys.
using EditorKeyHandlers = EditorToolKeys::Actions;

// Installs the key handling of the editor whose root widget is `root`; the returned object is
// freed with the editor and removes the handling when it goes. The editor's own is
// EditorToolKeys::install.
using EditorKeyMonitorInstaller = std::function<QObject*(QWidget* root, EditorKeyHandlers handlers)>;
