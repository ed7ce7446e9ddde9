#pragma once

#include "viewer/FormatEditTool.h"
#include "viewer/FramingDraft.h"
#include "viewer/FramingSession.h"

#include "base/Geometry.h"

#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>

class FootagePanView;
class QWidget;

// Connects one footage pan view to a framing binding and to the editor's framing draft, so the view
// follows framings other controls make during a gesture. Ending the control ends a running drag.
class FootagePanControl {
public:
    explicit FootagePanControl(QWidget* parent = nullptr);
    ~FootagePanControl();
    FootagePanControl(const FootagePanControl&) = delete;
    FootagePanControl& operator=(const FootagePanControl&) = delete;

    FootagePanView* view() const { return m_view; }

    // Takes the inputs anew: copies them to the view, shows the binding's framing, routes drags to
    // the binding and editing reports to `onEditing`, and listens to the draft for `profileID`.
    void update(FormatEditTool mode, bool interactive, Geometry::Size sourceSize, FramingDraft& draft,
                const QString& profileID, const FramingBinding& binding, std::function<void(bool)> onEditing);

private:
    const QUuid m_id = QUuid::createUuid();
    FramingDraft* m_draft = nullptr;
    QPointer<FootagePanView> m_view;
};
