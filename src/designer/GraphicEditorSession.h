#pragma once

#include "graphics/GraphicDesign.h"
#include "graphics/GraphicDesignBinding.h"
#include "graphics/GraphicDestination.h"
#include "graphics/GraphicFormat.h"
#include "graphics/GraphicLayer.h"
#include "graphics/GraphicLayerKind.h"
#include "graphics/GraphicLayout.h"

#include "base/EditorBinding.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class FileDialogs;
class MediaImportDialogs;
class QWidget;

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
        // The picture import's file panel; without it "Photo" asks nothing and imports nothing.
        std::shared_ptr<MediaImportDialogs> importDialogs;
        // The font import's file panel; without it "Add font…" asks nothing.
        std::shared_ptr<FileDialogs> fileDialogs;
        std::function<QWidget*()> dialogParent;
        // Copies a font file into the font library and returns the copy; throws UserFacingError.
        std::function<QUrl(const QUrl&)> importFontFile;
        // Whether a face of that PostScript name (an alias counts) can be drawn.
        std::function<bool(const QString&)> fontAvailable;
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
    // Whether an import task is held (it may still be winding down once it is not current).
    bool hasImportTask() const { return m_importStop.has_value(); }
    // Import tasks that have not ended yet, superseded ones included.
    int activeImports() const { return m_activeImports; }

    // Asks for one picture and imports it as a new front-most image layer, or as the new picture
    // of the layer `replacing`. Nothing happens during an import or an export, or when the panel
    // is cancelled. Returns at once.
    void addImage(const std::optional<QUuid>& replacing = std::nullopt);
    // Ends the current import: it is no longer current and its stop is requested.
    void cancelImport();
    // The import row's "Cancel import".
    void cancelImportFromRow();
    // Asks for one font file, copies it into the font library, registers it and remembers it in
    // the design. A cancelled panel says nothing.
    void importFont();

    // A two-way binding of a field of the selected layer: reads fall back when nothing matches,
    // writes are dropped then.
    template <typename T>
    EditorBinding<T> bind(T GraphicLayer::*field, T fallback)
    {
        return {[this, field, fallback] {
                    const std::optional<GraphicLayer> layer = selectedLayer();
                    return layer ? (*layer).*field : fallback;
                },
                [this, field](const T& value) { setLayer([&](GraphicLayer& layer) { layer.*field = value; }); }};
    }
    // A field of the selected layer's placement for the format being edited, times the multiplier;
    // 0 with nothing selected. A written value that is not finite is dropped; the first write on a
    // format without a placement of its own gives it one, starting from the shared placement.
    EditorBinding<double> layoutBinding(double GraphicLayout::*field, double multiplier);
    // Applies the update to the selected layer and writes the design; dropped when nothing matches.
    void setLayer(const std::function<void(GraphicLayer&)>& update);
    // A number row's commit: a non-finite value is dropped, any other is clamped to the range.
    static void commitNumber(const EditorBinding<double>& binding, double value, double lowest, double highest);

    void setBackground(const GraphicColor& color);
    // The selected layer's placement for this size becomes the placement of every size.
    void useLayoutForEverySize();
    // Moves the selected layer one step to the back (-1) or the front (+1); nothing past the ends.
    void reorder(int step);
    bool canMoveBack() const;
    bool canMoveFront() const;
    // Inverts the layer's visibility; the selection stays.
    void toggleVisible(const QUuid& id);
    // Removes the selected layer and clears the selection.
    void removeSelected();

    // The selected text layer's font cannot be drawn.
    bool fontUnavailable() const;
    // The selected image layer has no picture file to draw.
    bool sourceMissing() const;
    // "Position for 9:16" and the like.
    QString positionHeading() const;
    static QString shortName(GraphicFormat format);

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
    bool isCurrentImport(const QUuid& id) const { return m_importID == id; }
    // Ends an import task: shows its failure while it counts and clears the busy state while current.
    void finishImport(const QUuid& id, const std::optional<QString>& failure);
    void showImportPhase(const QUuid& id, const QString& phase);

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
    std::optional<std::stop_source> m_importStop; // the import task's stop switch
    int m_activeImports = 0;
    bool m_editorSettingsVisible = false;
    bool m_editorActive = false;

    friend struct GraphicExportRun;
    friend struct GraphicImageImportRun;
};
