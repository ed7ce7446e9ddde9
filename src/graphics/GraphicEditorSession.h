#pragma once

#include "graphics/GraphicDesign.h"
#include "graphics/GraphicDesignBinding.h"
#include "graphics/GraphicDestination.h"
#include "graphics/GraphicFormat.h"
#include "graphics/GraphicLayer.h"
#include "graphics/GraphicLayerKind.h"
#include "graphics/GraphicLayout.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The graphic designer's state and actions for one creation: the selection, the status line, the
// export choices and runs, new layers, moves from the canvas and the destination toggles. Every
// change to the design is a whole new value written through the binding; saving is the host's.
// GUI thread only. Own it through a std::shared_ptr: an export run keeps it alive until it ends.
class GraphicEditorSession final : public QObject, public std::enable_shared_from_this<GraphicEditorSession> {
    Q_OBJECT
public:
    // Renders one design into the folder and returns the file's path; called off the GUI thread,
    // one call at a time. Throws UserFacingError.
    using Exporter = std::function<QString(const GraphicDesign&, const QString& directory, bool jpeg)>;

    // What the session reaches outside itself; an unset member takes the application's own.
    struct Services {
        std::function<QString()> resources; // the application's resources folder
        std::function<void()> registerBundledFonts;
        std::function<void(const QUrl&)> registerFont; // one imported font file
        Exporter exportImage;
    };

    GraphicEditorSession(GraphicDesignBinding& binding, QString outputDirectory,
                         std::function<void(const QUrl&)> onExport, Services services = {});
    ~GraphicEditorSession() override;

    // The design behind the binding; blank once the binding is gone.
    GraphicDesign design() const;
    QString outputDirectory() const { return m_outputDirectory; }

    std::optional<QUuid> selected() const { return m_selected; }
    // The first layer with the selected id.
    std::optional<GraphicLayer> selectedLayer() const;
    std::optional<QString> message() const { return m_message; }
    bool isError() const { return m_isError; }
    bool jpeg() const { return m_jpeg; }
    bool exporting() const { return m_exporting; }
    bool importing() const { return m_importing; }
    QUuid importID() const { return m_importID; }
    QString importPhase() const { return m_importPhase; }
    bool editorSettingsVisible() const { return m_editorSettingsVisible; }
    bool editorActive() const { return m_editorActive; }

    void select(const std::optional<QUuid>& id);
    void setJpeg(bool jpeg);
    void setEditorSettingsVisible(bool visible);
    // Set by the image import while it runs.
    void setImporting(bool importing, const QString& phase = {});

    // A new front-most layer of the kind, selected.
    void add(GraphicLayerKind kind);
    // A new front-most image layer with the application's logo, selected; a failure is shown in
    // the status line and leaves the design as it was.
    void addLogo();
    // Gives the layer the placement for the canvas size on screen; an unknown id changes nothing.
    void moveLayer(const QUuid& id, const GraphicLayout& placement);
    void applyPalette(const QString& paletteID);
    void setFormat(GraphicFormat format);

    bool hasDestination(GraphicDestination destination) const;
    // On appends it once; off removes every occurrence.
    void setDestination(GraphicDestination destination, bool on);
    QString destinationsTitle() const;
    QString sizesCaption() const;
    QString canvasSummary() const;

    // Writes one file per format, in order, one at a time, handing each to onExport as it is
    // written; the first failure ends the run. Nothing happens while a run is under way.
    void exportSizes(const QList<GraphicFormat>& formats);
    bool canExportThisSize() const;
    bool canExportSelectedSizes() const;
    void exportThisSize();
    void exportSelectedSizes();

    // The screen is shown: registers the application's fonts and the design's imported fonts.
    void appear();
    void disappear();

signals:
    // The view state above changed.
    void changed();
    // The design behind the binding changed.
    void designChanged();

private:
    void write(const GraphicDesign& design);
    void fail(const QString& sentence);
    void finishExport(int written, const std::optional<QString>& error);

    QPointer<GraphicDesignBinding> m_binding;
    QString m_outputDirectory;
    std::function<void(const QUrl&)> m_onExport;
    Services m_services;

    std::optional<QUuid> m_selected;
    std::optional<QString> m_message;
    bool m_isError = false;
    bool m_jpeg = false;
    bool m_exporting = false;
    bool m_importing = false;
    QUuid m_importID = QUuid::createUuid();
    QString m_importPhase;
    bool m_editorSettingsVisible = false;
    bool m_editorActive = false;

    friend struct GraphicExportRun;
};
