#pragma once

#include "integrations/browser/BrowserTab.h"
#include "model/DockApplication.h"

#include <QHash>
#include <functional>
#include <QPointer>

#include <QSet>
#include <QWidget>

class QToolButton;

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace morvick {

class DockCardSearchField;
class DockInteractionState;
class BrowserTabService;
class DockStore;

// The browser card: the browser's open tabs with a search by title or
// address; a click brings a tab forward, its buttons close it and play,
// pause, mute or unmute its page's media; a new tab, a reload, reopening the
// last closed tab, a private window, and the browser's errors. Holds no tabs of its own: it follows the tab service.
class BrowserCard final : public QWidget {
    Q_OBJECT
public:
    // While the search field has the keyboard, `interaction` keeps the dock on screen.
    BrowserCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction = nullptr,
                QWidget* parent = nullptr);
    ~BrowserCard() override;
    static QWidget* make(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
                         QWidget* parent);

    // The tabs whose title, else whose address, holds `query` (case and
    // accents aside); all of them for an empty query.
    static QList<BrowserTab> filtered(const QList<BrowserTab>& tabs, const QString& query);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    bool shownStateChanged();
    // What runs shows on the buttons and notes in place, without new rows.
    void updateMarks();
    // Tells the service which rows are on screen, so their page media is read.
    void updateVisibleRows();
    QString browser() const;
    QWidget* makeRow(const BrowserTab& tab);
    // The page's icon, a symbol until it comes.
    QLabel* makeTabIcon(const BrowserTab& tab, QWidget* parent);

    // Rows taken as on screen before the card is laid out.
    static constexpr qsizetype rowsShownAtFirst = 6;

    DockApplication m_application;
    DockStore& m_store;
    QPointer<BrowserTabService> m_service;
    DockCardSearchField* m_search = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_settings = nullptr;
    bool m_actionBusy = false;
    QPushButton* m_connect = nullptr;
    QLabel* m_connectPrompt = nullptr;
    QLabel* m_mediaNote = nullptr;
    QWidget* m_loading = nullptr;
    QToolButton* m_reload = nullptr;
    QHash<QString, BrowserTab> m_visibleRows; // by media key
    // The icon requests of rows not yet seen, by media key.
    QHash<QString, std::function<void()>> m_pendingIcons;
    struct Shown {
        QList<BrowserTab> tabs;
        bool connected = false;
        QHash<QString, BrowserTabMediaState> media;
        bool operator==(const Shown&) const = default;
    };
    Shown m_shown;
};

} // namespace morvick
