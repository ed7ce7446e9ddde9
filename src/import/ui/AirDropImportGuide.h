#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AirDropImportGuideState;
class DesktopServices;
class QLabel;
class QPushButton;
class QToolButton;

// The "Import from phone" sheet: the three steps of a phone transfer, a button that opens the
// Downloads folder in the file manager, and the way on to choosing the received files.
// It imports nothing itself: `onChoose` runs from "Choose received footage…" and Return, `onClose`
// from the close symbol, "Cancel" and Escape.
class AirDropImportGuide final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 520;
    static constexpr int inset = 24;
    static constexpr int spacing = 18;
    static constexpr int stepSpacing = 12;
    static constexpr int numberWidth = 20;

    AirDropImportGuide(std::function<void()> onChoose, std::function<void()> onClose,
                       std::shared_ptr<DesktopServices> desktop, QWidget* parent = nullptr);
    ~AirDropImportGuide() override;

    // The fixed width and the height its content takes at that width.
    QSize sizeHint() const override;

    // Makes guides on the desktop for a host that supplies the two actions and the parent.
    static std::function<QWidget*(std::function<void()>, std::function<void()>, QWidget*)>
    maker(std::shared_ptr<DesktopServices> desktop);

    AirDropImportGuideState& state() const { return *m_state; }
    // The message about the last opening that failed.
    const std::optional<QString>& openError() const;

    QToolButton* closeButton() const { return m_close; }
    QPushButton* openDownloadsButton() const { return m_openDownloads; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* chooseButton() const { return m_choose; }

private:
    void refresh();

    std::function<void()> m_onChoose;
    std::function<void()> m_onClose;
    std::unique_ptr<AirDropImportGuideState> m_state;
    QToolButton* m_close = nullptr;
    QPushButton* m_openDownloads = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_choose = nullptr;
};
