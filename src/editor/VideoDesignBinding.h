#pragma once

#include "model/VideoDesign.h"

#include <QObject>

// The editor's two-way link to the draft project, owned by the host. Every edit writes a whole new
// value; `changed` fires only when the value really changed, synchronously, so a write made while
// handling `changed` is handled before the outer handler goes on. GUI thread only.
class VideoDesignBinding : public QObject {
    Q_OBJECT
public:
    explicit VideoDesignBinding(VideoDesign initial = {}, QObject* parent = nullptr);

    const VideoDesign& value() const { return m_value; }
    void write(const VideoDesign& design);

signals:
    void changed();

private:
    VideoDesign m_value;
};
