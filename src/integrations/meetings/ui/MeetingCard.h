#pragma once

#include "integrations/meetings/MeetingService.h"
#include "model/DockApplication.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QVariantAnimation;

namespace morvick {

class DockStore;
class MeetingMicrophoneButton;
class MeetingService;

// The card of a Zoom or Teams item: whether the application is in a call,
// since when and what is known of its microphone, the microphone toggle, the
// last microphone failure, one line on how the control works for that
// application, and a button that brings the application forward. While it
// shows, the meeting service counts it as a shown meeting widget.
class MeetingCard final : public QWidget {
    Q_OBJECT
public:
    MeetingCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    ~MeetingCard() override;

    // "Zoom" for Zoom, else the application's own name.
    static QString appName(const DockApplication& application);
    // How the microphone control works, by application and what is known.
    static QString subtitle(const DockApplication& application, bool inCall, bool mutedKnown);

    const QUuid& token() const { return m_token; }
    QString statusText() const;
    QString detailText() const;
    QString failureText() const;
    QString footerTitle() const;
    QString subtitleText() const;
    MeetingMicrophoneButton* microphoneButton() const { return m_microphone; }
    QPushButton* footerButton() const { return m_footer; }
    // Whether the call panel is still moving from its last change.
    bool panelChanging() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void openApplication();
    QPixmap callIcon(bool inCall, const QColor& colour) const;
    // The panel as it looked fades out over its new content.
    void crossFadePanel(const QPixmap& before);

    DockApplication m_application;
    QPointer<DockStore> m_store;
    QPointer<MeetingService> m_service;
    QUuid m_token = QUuid::createUuid();
    bool m_reported = false;
    QLabel* m_subtitle = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_detail = nullptr;
    MeetingMicrophoneButton* m_microphone = nullptr;
    QWidget* m_failureRow = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_footer = nullptr;
    QTimer* m_minute = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_panelBefore = nullptr;
    QVariantAnimation* m_panelFade = nullptr;
    std::optional<MeetingService::Call> m_shownCall;
    bool m_everShown = false;
};

} // namespace morvick
