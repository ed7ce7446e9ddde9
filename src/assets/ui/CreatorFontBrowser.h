#pragma once

#include "assets/CreatorFontBrowserState.h"

#include <QFrame>
#include <QList>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;

// The font browser: the switched-on categories, a search and the list of fonts, each drawn in its
// own face. The chooser shows it as its popover; `onSettings` and `onTextStyles` are the chooser's.
class CreatorFontBrowser final : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{340, 390};

    CreatorFontBrowser(EditorBinding<QString> selection, std::function<void()> onSettings,
                       std::function<void()> onTextStyles = {}, CreatorFontSource source = CreatorFontSource::shared(),
                       QWidget* parent = nullptr);

    CreatorFontBrowserState& state() { return m_state; }

    QPushButton* settingsButton() const { return m_settings; }
    // Null without a text styles action.
    QPushButton* textStylesButton() const { return m_textStyles; }
    QWidget* categoryPicker() const { return m_picker; }
    QPushButton* categoryButton(CreatorFontCategory category) const;
    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    CreatorFontBrowserState m_state;
    QPushButton* m_settings = nullptr;
    QPushButton* m_textStyles = nullptr;
    QWidget* m_picker = nullptr;
    QButtonGroup* m_segments = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    class Model;
    Model* m_model = nullptr;
};
