#pragma once

#include <QObject>

// Announces font imports to open font lists.
class GraphicFontNotifier : public QObject {
    Q_OBJECT

signals:
    // A font was imported; emitted on the importing thread.
    void imported();
};
