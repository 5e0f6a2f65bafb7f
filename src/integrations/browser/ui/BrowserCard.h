#pragma once

#include "integrations/browser/BrowserTab.h"
#include "model/DockApplication.h"

#include <QHash>

#include <QSet>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace morvick {

class DockCardSearchField;
class DockStore;

// The browser card: the browser's open tabs with a search by title or
// address; a click brings a tab forward, its buttons close it and play,
// pause, mute or unmute its page's media; a new tab, a reload, reopening the
// last closed tab, a private window, and the browser's errors. Holds no tabs of its own: it follows the tab service.
class BrowserCard final : public QWidget {
    Q_OBJECT
public:
    BrowserCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    static QWidget* make(const DockApplication& application, DockStore& store, QWidget* parent);

    // The tabs whose title, else whose address, holds `query` (case and
    // accents aside); all of them for an empty query.
    static QList<BrowserTab> filtered(const QList<BrowserTab>& tabs, const QString& query);

private:
    void rebuild();
    bool shownStateChanged();
    QString browser() const;
    QWidget* makeRow(const BrowserTab& tab);
    // The page's icon, a symbol until it comes.
    QLabel* makeTabIcon(const BrowserTab& tab, QWidget* parent);

    // Rows whose page media the card reads when they show.
    static constexpr qsizetype mediaReadLimit = 12;

    DockApplication m_application;
    DockStore& m_store;
    DockCardSearchField* m_search = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_settings = nullptr;
    bool m_actionBusy = false;
    QPushButton* m_connect = nullptr;
    QSet<QString> m_mediaRead;
    struct Shown {
        QList<BrowserTab> tabs;
        bool connected = false;
        bool wanted = false;
        QString error;
        QHash<QString, BrowserTabMediaState> media;
        bool operator==(const Shown&) const = default;
    };
    Shown m_shown;
};

} // namespace morvick
