#pragma once

#include <QString>

// The question asked before quitting drops unsaved creation edits; replaceable in tests.
class CreatorQuitAlert {
public:
    enum class Response { keepEditing, quitWithoutSaving };

    static inline const QString messageText = QStringLiteral("Some creation changes have not been saved");
    static inline const QString informativeText = QStringLiteral(
        "Open the creation and retry saving, or save it as a new creation. Quitting now loses those unsaved "
        "changes; previously saved projects remain intact.");
    static inline const QString keepEditingTitle = QStringLiteral("Keep editing");
    static inline const QString quitWithoutSavingTitle = QStringLiteral("Quit without saving");

    virtual ~CreatorQuitAlert() = default;

    // Asks modally; only an explicit choice to quit answers quitWithoutSaving.
    virtual Response run() = 0;
};

// Answers as it is told and counts how often it was asked.
class FakeCreatorQuitAlert final : public CreatorQuitAlert {
public:
    explicit FakeCreatorQuitAlert(Response answer = Response::keepEditing) : answer(answer) {}

    Response run() override
    {
        ++shown;
        return answer;
    }

    Response answer;
    int shown = 0;
};
