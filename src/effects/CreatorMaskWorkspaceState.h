#pragma once

#include "base/EditorBinding.h"
#include "model/CreatorMaskConfiguration.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The mask panel's behaviour beside the outline editor over the preview: chooses the automatic person
// mask, starts and cancels drawing, switches, resets, removes and inverts the clip's mask and sets its
// feather. Reads go to the bindings each time; every write stores the configuration whole. GUI thread.
class CreatorMaskWorkspaceState final : public QObject {
    Q_OBJECT
public:
    using ConfigurationBinding = EditorBinding<std::optional<CreatorMaskConfiguration>>;

    // Which help text the panel shows.
    enum class Help { drawing, person, polygon, none };

    static constexpr double maximumFeather = 0.08;

    CreatorMaskWorkspaceState(ConfigurationBinding configuration, EditorBinding<bool> drawing, QString targetName,
                              std::function<void(bool)> onEditingChanged, QObject* parent = nullptr);

    static QString title() { return QStringLiteral("Mask"); }
    static QString automaticPersonHelp();
    static QString helpText(Help help);
    // The feather as a whole percentage, "1%" for 0.005.
    static QString featherText(double feather);

    std::optional<CreatorMaskConfiguration> configuration() const;
    bool hasConfiguration() const { return configuration().has_value(); }
    bool isDrawing() const;
    bool personMode() const;
    const QString& targetName() const { return m_targetName; }

    // The fields the toggles and the slider show; with no mask, true, false and 0.005.
    bool enabled() const;
    bool inverted() const;
    double feather() const;
    QString featherText() const { return featherText(feather()); }

    Help help() const;
    QString helpText() const { return helpText(help()); }
    // "Draw mask", or "Cancel drawing" while drawing.
    QString drawButtonText() const;

    // Write the changed configuration; nothing with no mask.
    void setEnabled(bool enabled);
    void setInverted(bool inverted);
    void setFeather(double feather);
    // The feather slider is pressed (true) or released (false).
    void featherEditing(bool editing);

    // Person mode, switched on, keeping the outline, feather and inversion.
    void chooseAutomaticPerson();
    void toggleDrawing();
    // Every field but the mode back to its default.
    void reset();
    void removeMask();

    // The bindings changed elsewhere (the outline editor, undo): the panel reads them again.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    void edit(const std::function<void(CreatorMaskConfiguration&)>& change);
    // Stops drawing, then stores the value between the editing callback's true and false.
    void act(const std::optional<CreatorMaskConfiguration>& next);
    void editingChanged(bool editing) const;

    ConfigurationBinding m_configuration;
    EditorBinding<bool> m_drawing;
    QString m_targetName;
    std::function<void(bool)> m_onEditingChanged;
};
