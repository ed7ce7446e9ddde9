#pragma once

#include "graphics/GraphicDesign.h"

#include <QObject>

// The designer's two-way link to the creation's graphic, owned by the host. Every edit writes a
// whole new value; `changed` fires only when the value really changed, synchronously. GUI thread
// only.
class GraphicDesignBinding : public QObject {
    Q_OBJECT
public:
    explicit GraphicDesignBinding(GraphicDesign initial = GraphicDesign::blank(), QObject* parent = nullptr);

    const GraphicDesign& value() const { return m_value; }
    void write(const GraphicDesign& design);

signals:
    void changed();

private:
    GraphicDesign m_value;
};
