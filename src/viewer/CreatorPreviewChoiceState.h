#pragma once

#include "model/CreatorPreviewPresentation.h"

#include <QObject>
#include <QString>

// The presentation picked in the new-video sheet, with the note that explains it. Every sheet
// starts at multiple previews and writes nothing itself.
class CreatorPreviewChoiceState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    CreatorPreviewPresentation selection() const { return m_selection; }
    void select(CreatorPreviewPresentation presentation);

    // The note under the rows for the current selection.
    QString note() const;
    static QString note(CreatorPreviewPresentation presentation);

    static QString heading();
    static QString subheading();

signals:
    void selectionChanged(CreatorPreviewPresentation selection);

private:
    CreatorPreviewPresentation m_selection = CreatorPreviewPresentation::multiformat;
};
