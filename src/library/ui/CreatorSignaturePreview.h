#pragma once

#include "library/CreatorSignaturePreviewState.h"

#include <QImage>
#include <QMetaObject>
#include <QWidget>

class QPushButton;

// The motion preview of a signature style card: the still on grey, or the movie while it plays,
// in a rounded frame with the "Preview motion" / "Stop preview" button in its bottom-right corner.
// Hiding it stops and drops the player.
class CreatorSignaturePreview final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 230;
    static constexpr int cornerRadius = 10;
    static constexpr int buttonInset = 8;
    static constexpr double greyLevel = 0.075;

    explicit CreatorSignaturePreview(const QString& styleID, std::optional<QString> resources = std::nullopt,
                                     CreatorSignaturePreviewState::PlayerMaker makePlayer = {},
                                     QWidget* parent = nullptr);
    ~CreatorSignaturePreview() override;

    CreatorSignaturePreviewState& state() const { return *m_state; }
    QPushButton* button() const { return m_button; }
    // The still as loaded; null when missing or unreadable.
    const QImage& still() const { return m_still; }
    // The frame of the player on show; null while the still shows.
    const QImage& frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void takeFrame();
    void placeButton();

    std::unique_ptr<CreatorSignaturePreviewState> m_state;
    QPushButton* m_button = nullptr;
    QImage m_still;
    QImage m_frame;
    QMetaObject::Connection m_frameConnection;
};
