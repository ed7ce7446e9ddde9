#pragma once

#include "library/CreatorSignaturePreviewState.h"

#include <QList>
#include <QWidget>

class AdaptiveGridLayout;
class CreationWorkspaceState;
class CreatorSignaturePreview;
class QLabel;
class QPushButton;

// The Templates tab: the signature styles under "Start with a look", then the title templates
// under "More title templates". Each card's button starts a new video creation from its design
// through the workspace's presentation choice; the buttons wait while the library is read-only.
class CreationTemplatesSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnMinimum = 240;
    static constexpr int columnMaximum = 340;
    static constexpr int gridSpacing = 18;
    static constexpr int blockHeight = 210;

    // `resources` and `makePlayer` are those of the style previews (the installed ones and real
    // players by default).
    explicit CreationTemplatesSection(CreationWorkspaceState& state, std::optional<QString> resources = std::nullopt,
                                      CreatorSignaturePreviewState::PlayerMaker makePlayer = {},
                                      QWidget* parent = nullptr);

    // In preset order.
    const QList<CreatorSignaturePreview*>& previews() const { return m_previews; }
    const QList<QPushButton*>& lookButtons() const { return m_lookButtons; }
    // In template order.
    const QList<QPushButton*>& templateButtons() const { return m_templateButtons; }
    // The headline of each template's preview block.
    const QList<QLabel*>& headlines() const { return m_headlines; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* styleCard(int index, const std::optional<QString>& resources,
                       const CreatorSignaturePreviewState::PlayerMaker& makePlayer, QWidget* parent);
    QWidget* templateCard(int index, QWidget* parent);
    // The templates' own fonts, once the font service has them.
    void applyFonts();
    void refreshEnabled();

    CreationWorkspaceState& m_state;
    QList<CreatorSignaturePreview*> m_previews;
    QList<QPushButton*> m_lookButtons;
    QList<QPushButton*> m_templateButtons;
    QList<QLabel*> m_headlines;
    QList<QLabel*> m_lines; // subtitle and credit of each template that has them
};
