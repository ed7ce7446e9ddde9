#pragma once

#include "planner/ui/ContentPostStartState.h"

#include <QDialog>

#include <memory>

class ContentChoiceRow;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The window-modal sheet that starts a post from its media: what (video or graphic), how (attach a
// finished file, continue a project or create a new one), then the projects to continue. Escape
// and the window's close button do nothing: only its own buttons and actions close it.
class ContentPostStart final : public QDialog {
    Q_OBJECT
public:
    ContentPostStart(ContentStore& store, CreationStore& creations, ContentPostStartState::Setup setup,
                     QWidget* parent = nullptr);
    ~ContentPostStart() override;

    static constexpr int projectListMaximumHeight = 320;

    ContentPostStartState& state() const { return *m_state; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* noProjectsLabel() const { return m_noProjects; }
    QScrollArea* projectScroll() const { return m_projectScroll; }
    // The choice rows of the step shown, top to bottom.
    const QList<ContentChoiceRow*>& choiceRows() const { return m_rows; }

    // Closes the sheet, as its opener does once it has taken the post.
    void dismiss();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void fitHeight();
    // Makes the rows of the step anew when the step, the kind or the projects changed.
    void rebuildChoices();
    ContentChoiceRow* addChoice(QVBoxLayout* layout, const QString& title, const QString& detail,
                                const QString& symbol, std::function<void()> action);
    // Closes the sheet through its own buttons and actions.
    void finish(int result);

    std::unique_ptr<ContentPostStartState> m_state;
    QLabel* m_title = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_choices = nullptr;
    QVBoxLayout* m_choiceLayout = nullptr;
    QLabel* m_noProjects = nullptr;
    QScrollArea* m_projectScroll = nullptr;
    QWidget* m_projectList = nullptr;
    QVBoxLayout* m_projectLayout = nullptr;
    QLabel* m_error = nullptr;
    QList<ContentChoiceRow*> m_rows;
    // What the rows were last built for: the step, the kind and the projects listed.
    QString m_builtFor;
    bool m_closing = false;
};
