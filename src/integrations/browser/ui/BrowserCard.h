#pragma once

#include "model/DockApplication.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace morvick {

class DockCardSearchField;
class DockStore;
struct BrowserTab;

// The browser card: the browser's open tabs with a search by title or
// address; a click brings a tab forward, its buttons close it and play,
// pause, mute or unmute its page's media; a new tab, a reload, and the
// browser's errors. Holds no tabs of its own: it follows the tab service.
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
    QString browser() const;
    QWidget* makeRow(const BrowserTab& tab);

    // Rows whose page media the card reads when they show.
    static constexpr qsizetype mediaReadLimit = 12;

    DockApplication m_application;
    DockStore& m_store;
    DockCardSearchField* m_search = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_connect = nullptr;
    QSet<QString> m_mediaRead;
};

} // namespace morvick
